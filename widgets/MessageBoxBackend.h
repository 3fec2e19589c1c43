#pragma once

#include "core/MessageDialog.h"

// The desktop's message boxes: "OK" for messages, "Sim"/"Não" for questions, over the active
// window.
class TMessageBoxBackend final : public IMessageDialogBackend {
public:
    int Show(DialogKind kind, const QString& caption, const QString& text) override;
    int ShowWithDetails(DialogKind kind, const QString& caption, const QString& text,
                        const QString& details) override;
    int Ask(const QString& caption, const QString& text, int defaultAnswer) override;
};
