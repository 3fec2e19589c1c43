#pragma once

#include "election/reports/Report.h"
#include "election/reports/ReportPreview.h"
#include "widgets/FormExibir.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// A printed report: its bands, the texts its labels get before printing, and its preview.
// Each report's own interface derives from this one virtually, so the common part is
// implemented once, by TFormRelatorio.
class IFormRelatorio : public IFormExibir {
public:
    // Runs the before-print step and lays the pages out as they print now.
    virtual QList<TReportPage> Paginate() = 0;
    virtual const TReport& ReportBands() const = 0;
    // A label's text as the last before-print step set it.
    virtual QString Label(const QString& name) const = 0;
    virtual void Print(QPrinter* printer) = 0;
    // Errors are QuorvixError.
    virtual void ExportPdf(const QString& path) = 0;
};

// The common part of the report forms: owned by the window that opens them, never shown itself;
// Exibir shows the print preview modally.
class TFormRelatorio : public QObject, public virtual IFormRelatorio {
    Q_OBJECT

public:
    explicit TFormRelatorio(QWidget* owner);

    int Exibir() override;
    QList<TReportPage> Paginate() override;
    const TReport& ReportBands() const override { return report_; }
    QString Label(const QString& name) const override { return labels_.value(name); }
    void Print(QPrinter* printer) override;
    void ExportPdf(const QString& path) override;

protected:
    // Copies the stored values into the labels (and the rows into the detail band).
    virtual void FillLabels() = 0;
    virtual QString PdfFileName() const = 0;
    // Further buttons of the preview's toolbar.
    virtual QList<ReportPreview::Action> PreviewActions() { return {}; }

    void SetLabel(const QString& name, const QString& text) { labels_.insert(name, text); }
    TReport& Report() { return report_; }

    // The handle New() returns: deleted with the last handle unless the owner went first.
    template <class Interface, class Form> static std::shared_ptr<Interface> Share(Form* form) {
        QPointer<QObject> object(form);
        return std::shared_ptr<Interface>(form, [object](Interface*) { delete object.data(); });
    }

private:
    QPointer<QWidget> owner_;
    TReport report_;
    QHash<QString, QString> labels_;
};
