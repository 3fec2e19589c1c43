/*
 * Treats a ballot as an immutable value: each key press returns a changed copy. WhatItMeans
 * reduces the flags to one Meaning, and StoredVote, Shown and InWords each turn that Meaning into
 * their own text. A digit clears the blank flag and any earlier lookup, so the number must be
 * looked up again before it can be stored.
 */
#include "rules/Ballot.h"

TBallot TBallot::WithDigit(QChar digit) const {
    TBallot next = *this;
    ++next.digitsTyped_;
    // For example, after BRANCO the boxes read "0" and "0" with no digit counted. Typing 7 leaves
    // "00", and typing 5 then makes the number "05".
    if (next.first_.isEmpty())
        next.first_ = digit;
    if (next.digitsTyped_ == 2)
        next.second_ = digit;
    next.blank_ = false;
    next.lookedUp_ = false;
    next.slate_.reset();
    return next;
}

TBallot TBallot::Blank() {
    TBallot blank;
    blank.first_ = QStringLiteral("0");
    blank.second_ = QStringLiteral("0");
    blank.blank_ = true;
    return blank;
}

TBallot TBallot::WithSlate(std::optional<TModelChapa> slate) const {
    TBallot next = *this;
    next.lookedUp_ = true;
    next.slate_ = std::move(slate);
    return next;
}

bool TBallot::NeedsLookup() const {
    return !blank_ && !IsEmpty() && !lookedUp_;
}

TBallot::Meaning TBallot::WhatItMeans() const {
    if (blank_)
        return Meaning::Blank;
    if (IsEmpty())
        return Meaning::Nothing;
    if (!lookedUp_)
        return Meaning::Unknown;
    // After a lookup, a found slate means a slate vote and no slate means a null one. For example,
    // "99" with no slate stores "NL".
    return slate_ ? Meaning::Slate : Meaning::Null;
}

QString TBallot::StoredVote() const {
    switch (WhatItMeans()) {
    case Meaning::Blank:
        return QStringLiteral("BR");
    case Meaning::Null:
        return QStringLiteral("NL");
    case Meaning::Slate:
        return Number();
    case Meaning::Nothing:
    case Meaning::Unknown:
        break;
    }
    return QString();
}

QString TBallot::Shown() const {
    switch (WhatItMeans()) {
    case Meaning::Blank:
        return QStringLiteral("BRANCO");
    case Meaning::Null:
        return QStringLiteral("NULO");
    case Meaning::Slate:
        // A slate without a description still takes the vote: the tally counts its number.
        return slate_->DESCRICAO.isEmpty() ? Number() : slate_->DESCRICAO;
    case Meaning::Nothing:
    case Meaning::Unknown:
        break;
    }
    return QStringLiteral("...");
}

QString TBallot::InWords() const {
    switch (WhatItMeans()) {
    case Meaning::Blank:
        return QStringLiteral("Voto em branco");
    case Meaning::Null:
        return QStringLiteral("Voto nulo");
    case Meaning::Slate:
        return QStringLiteral("Você votou em ") + Number() + QStringLiteral(" – ") + Shown();
    case Meaning::Nothing:
    case Meaning::Unknown:
        break;
    }
    return QString();
}
