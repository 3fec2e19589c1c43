#pragma once

#include "rules/results/ResultDocument.h"

class QWidget;

// Where users meet the printouts: the text panel on "qxz" or "qxa" with "Imprimir" (the printed
// document's preview) and, for the tally, "Projetar" (the projector view).
namespace ResultPanel {

// Modal; does nothing when the file does not exist.
void Show(QWidget* owner, TResultDocument::Kind kind);
// The printed document's preview; the document's errors reach the caller.
void Print(QWidget* owner, TResultDocument::Kind kind);
// The tally on the whole screen.
void Project(QWidget* owner);

} // namespace ResultPanel
