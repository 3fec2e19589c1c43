#include "widgets/LabelsConfigure.h"

#include "widgets/ControlColors.h"
#include "widgets/FontDefault.h"

#include <QEvent>
#include <QLabel>

namespace {

const QString LinkLookName = QStringLiteral("LinkLabelLook");

void SetLook(QWidget* label, const QColor* color, TFontStyles style) {
    if (color)
        ControlColors::SetFontColor(label, *color);
    QFont font = label->font();
    ApplyFontStyle(font, style);
    label->setFont(font);
}

// Each label keeps its own hover colour, so configuring a second link label with another
// colour leaves the first one as it was.
class LinkLook final : public QObject {
public:
    LinkLook(QLabel* label, const QColor& hoverColor) : QObject(label), hoverColor_(hoverColor) {
        setObjectName(LinkLookName);
    }

    void SetHoverColor(const QColor& color) { hoverColor_ = color; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent())
            return false;
        // Only QWidget members: a leave event can come while the label is being destroyed.
        auto* label = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Enter) {
            SetLook(label, &hoverColor_,
                    TFontStyle::Bold | TFontStyle::Italic | TFontStyle::Underline);
        } else if (event->type() == QEvent::Leave) {
            const QColor red(Qt::red);
            SetLook(label, &red, TFontStyle::Bold | TFontStyle::Italic);
        }
        return false;
    }

private:
    QColor hoverColor_;
};

} // namespace

std::shared_ptr<ILabelsConfigure> TLabelsConfigure::New(QLabel* label, const QColor& hoverColor) {
    return std::make_shared<TLabelsConfigure>(label, hoverColor);
}

TLabelsConfigure::TLabelsConfigure(QLabel* label, const QColor& hoverColor)
    : label_(label), hoverColor_(hoverColor) {
    if (!label_)
        return;
    // Only LinkLook objects carry that name.
    if (QObject* look = label_->findChild<QObject*>(LinkLookName, Qt::FindDirectChildrenOnly))
        static_cast<LinkLook*>(look)->SetHoverColor(hoverColor_);
    else
        label_->installEventFilter(new LinkLook(label_, hoverColor_));
    label_->setCursor(Qt::PointingHandCursor);
    SetLook(label_, nullptr, TFontStyle::Bold | TFontStyle::Italic);
}
