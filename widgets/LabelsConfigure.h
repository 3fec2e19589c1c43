#pragma once

#include <QColor>
#include <memory>

class QLabel;

// Turns a label into a link: hand cursor, bold italic; under the mouse the hover colour and
// underlined, on leaving red. The click action is the window's own.
class ILabelsConfigure {
public:
    virtual ~ILabelsConfigure() = default;
    virtual QLabel* Label() const = 0;
    virtual QColor HoverColor() const = 0;
};

class TLabelsConfigure final : public ILabelsConfigure {
public:
    // Callers pass blue (HouseStyle::FromColorWord(0xFF0000)).
    static std::shared_ptr<ILabelsConfigure> New(QLabel* label, const QColor& hoverColor);

    TLabelsConfigure(QLabel* label, const QColor& hoverColor);
    QLabel* Label() const override { return label_; }
    QColor HoverColor() const override { return hoverColor_; }

private:
    QLabel* label_;
    QColor hoverColor_;
};
