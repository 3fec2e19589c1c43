#pragma once

#include <QString>
#include <functional>

class QLabel;
class QWidget;

// What a screen reader reads of a label that shows a value: its caption and the value together
// ("Nome do eleitor: ALUNO UM"), current with every change of the label's text, each change
// announced as the toolkit announces a label's new text.
namespace AccessibleLabel {

// `value`'s accessible name becomes "caption: what it shows", or "caption: vazio" while it shows
// nothing (or the placeholder "..."). `spoken`, when given, tells what the label shows in words for
// the ear (empty: nothing shown). A name fixed earlier on `value` is dropped: it would hide the
// value.
void Name(QLabel* value, const QString& caption, std::function<QString()> spoken = {});

// The caption on screen is the label of `value` (label-for / labelled-by), not a second object
// with the same name.
void Link(QLabel* caption, QWidget* value);

} // namespace AccessibleLabel
