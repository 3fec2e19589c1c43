#pragma once

#include "data/ModelChapa.h"

#include <QChar>
#include <QString>
#include <optional>

// The ballot a voter types at the booth, as a value: the digits in the two boxes, the slate the
// number selects (or none), and whether BRANCO was chosen. Built key by key; the booth's screen
// shows it and the vote stored is what it means, whatever a slate is called.
class TBallot {
public:
    enum class Meaning {
        // Nothing typed: CONFIRMA is refused.
        Nothing,
        // A number whose slate is not known yet (the lookup has not answered).
        Unknown,
        Slate,
        Null,
        Blank
    };

    // A digit key: the first digit fills the first box, the second digit the second box, later
    // digits change neither box. After BRANCO both boxes read "0" and the count starts again: one
    // digit changes no box, the next one takes the second box, and the number counts, no longer
    // the blank vote. Either way the number's slate is to be looked up (again).
    TBallot WithDigit(QChar digit) const;
    // BRANCO: both boxes "0".
    static TBallot Blank();
    // The slate the number selects, or none: the lookup's answer.
    TBallot WithSlate(std::optional<TModelChapa> slate) const;

    QString FirstDigit() const { return first_; }
    QString SecondDigit() const { return second_; }
    // The two boxes together, exactly as typed ("7", "07", "12").
    QString Number() const { return first_ + second_; }
    int DigitsTyped() const { return digitsTyped_; }
    bool IsEmpty() const { return first_.isEmpty() && second_.isEmpty(); }
    bool NeedsLookup() const;
    const std::optional<TModelChapa>& Slate() const { return slate_; }
    Meaning WhatItMeans() const;

    // What the vote row's VOTO receives: "BR", "NL" or the number as typed; empty while there is
    // nothing to store (nothing typed, or a number whose slate is not known).
    QString StoredVote() const;
    // The booth's "Chapa / Candidato": "...", "BRANCO", "NULO" or the slate's description.
    QString Shown() const;
    // What would be stored, in words: "Você votou em 12 – CHAPA AZUL", "Voto em branco",
    // "Voto nulo"; empty while there is nothing to store.
    QString InWords() const;

private:
    QString first_;
    QString second_;
    int digitsTyped_ = 0;
    bool blank_ = false;
    bool lookedUp_ = false;
    std::optional<TModelChapa> slate_;
};
