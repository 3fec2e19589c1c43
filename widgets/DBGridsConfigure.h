#pragma once

#include <QFont>
#include <QPointer>
#include <memory>

class DataSetTableModel;
class IFontDefault;
class QTableView;

// The house look of the grids: read-only lists with row selection, alternate row colours and,
// with the highlight switch on, bold titles and the selected row in the highlight colour.
// The sortable Configure makes title clicks sort the dataset, ascending and descending in turn;
// the direction alternates across all grids of the program.
class IDBGridsConfigure {
public:
    virtual ~IDBGridsConfigure() = default;
    virtual IDBGridsConfigure& SetColumnTitle(const QString& fieldName, const QString& caption) = 0;
    virtual IDBGridsConfigure& SetColumnTitle(int index, const QString& caption) = 0;
    virtual IDBGridsConfigure& SetTitleFont(const IFontDefault& font) = 0;
    virtual IDBGridsConfigure& SetFont(const IFontDefault& font) = 0;
    virtual IDBGridsConfigure& Configure(bool autoFill) = 0;
    // Also shows `dataset` in the grid when it shows something else.
    virtual IDBGridsConfigure& Configure(DataSetTableModel* dataset, bool autoFill) = 0;
};

class TDBGridsConfigure final : public IDBGridsConfigure {
public:
    // A grid without a DataSetTableModel gets an empty one, so titles can be set before the
    // data is loaded.
    static std::shared_ptr<IDBGridsConfigure> New(QTableView* grid, bool highlight);

    TDBGridsConfigure(QTableView* grid, bool highlight);

    IDBGridsConfigure& SetColumnTitle(const QString& fieldName, const QString& caption) override;
    IDBGridsConfigure& SetColumnTitle(int index, const QString& caption) override;
    IDBGridsConfigure& SetTitleFont(const IFontDefault& font) override;
    IDBGridsConfigure& SetFont(const IFontDefault& font) override;
    IDBGridsConfigure& Configure(bool autoFill) override;
    IDBGridsConfigure& Configure(DataSetTableModel* dataset, bool autoFill) override;

    // The direction of the next title click of any grid: true is ascending. Starts ascending.
    static bool NextSortAscending();

private:
    void ApplyHighlight();
    QTableView* Grid() const;

    QPointer<QTableView> grid_;
    bool highlight_;
};
