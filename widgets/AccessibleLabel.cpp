#include "widgets/AccessibleLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <utility>

namespace {

struct Spoken {
    QString caption;
    std::function<QString()> value;
};

QHash<const QObject*, Spoken>& Labels() {
    static QHash<const QObject*, Spoken> labels;
    return labels;
}

// A value label read with its caption; roles, states, relations and description stay the
// widget's own.
class AccessibleValueLabel : public QAccessibleWidget {
public:
    explicit AccessibleValueLabel(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto found = Labels().constFind(object());
        if (kind != QAccessible::Name || found == Labels().cend())
            return QAccessibleWidget::text(kind);
        QString shown =
            found->value ? found->value() : static_cast<const QLabel*>(object())->text();
        // "..." stands where nothing is known yet.
        if (shown == QLatin1String("..."))
            shown.clear();
        return found->caption + QStringLiteral(": ") +
               (shown.isEmpty() ? QStringLiteral("vazio") : shown);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
};

QAccessibleInterface* ValueLabelFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLabel") || !Labels().contains(object))
        return nullptr;
    return new AccessibleValueLabel(static_cast<QLabel*>(object));
}

} // namespace

namespace AccessibleLabel {

void Name(QLabel* value, const QString& caption, std::function<QString()> spoken) {
    static const bool installed = [] {
        QAccessible::installFactory(ValueLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The label's own text changes announce its new name only while no name is fixed on it.
    value->setAccessibleName(QString());
    if (!Labels().contains(value))
        QObject::connect(value, &QObject::destroyed, [value] { Labels().remove(value); });
    Labels().insert(value, Spoken{caption, std::move(spoken)});
    // An interface the toolkit made before (a screen reader already running) reads the plain
    // text: it makes way for one that reads the caption too.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(value);
    if (existing && !dynamic_cast<AccessibleValueLabel*>(existing)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
        QAccessible::queryAccessibleInterface(value);
    }
}

void Link(QLabel* caption, QWidget* value) {
    caption->setBuddy(value);
}

} // namespace AccessibleLabel
