#pragma once

#include "admin/search/GridColumns.h"
#include "data/RegistryPhase.h"
#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <memory>
#include <optional>

class DataSetTableModel;
class ICRUD;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The base of the list windows: a title bar (titleBar_), the grid, the result count and a bottom
// bar (bottomBar_) with "Inserir", "Editar", "Excluir", the search text and "Buscar".
//
// A list searches one table through its access class, shows the designed columns of the rows
// found, and opens the table's editor for a new or the selected record. Descendants give the
// grid (SetGrid), the access class, the search column and the editor, set the buttons for the
// election state, and run their FormCreate from the constructor.
class TFormBuscaPadrao : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    explicit TFormBuscaPadrao(QWidget* owner = nullptr);
    ~TFormBuscaPadrao() override;

    int Exibir() override { return ShowModal(); }

    // "Encontrados " N " registros para esta consulta", N the rows of the last search.
    QString GetRegistros() const;

    void FormShow() override;
    // Enter runs the search and leaves the search text selected; true when the key was taken.
    bool SearchOnEnter(int key);
    virtual void Search();
    virtual void InsertRecord();
    virtual void EditSelected();
    virtual void DeleteSelected();

    // The rows of the last search, standing on the grid's current row.
    const DataSet& Data() const;

protected:
    // Places the grid, shows the designed columns in it through `dataSource`.
    void SetGrid(QTableView* grid, DataSetTableModel* dataSource, QList<GridColumn> columns);
    // Caption, size and border of every list, and the house grid look.
    void ConfigureList(const QString& caption);
    // The grid's double click: "Editar", when it is enabled.
    void EditOnDoubleClick();
    // The election's state, read afresh from the database.
    bool IsElectionRunning();
    bool IsElectionFinished();
    // Buttons that stay off once the election is finished; tells the user why.
    void RefuseAfterElection();
    // The list's gate, as the election stands: finished, refused with its reason; not started
    // yet, the `beforeStart` buttons on; running, they stay off.
    void GateByPhase(std::initializer_list<QPushButton*> beforeStart);

    virtual std::shared_ptr<ICRUD> NewCRUD() = 0;
    // The registry whose deletions the election's phase rules; none for lists it does not rule.
    virtual std::optional<RegistryPhase::Registry> PhaseRegistry() const { return std::nullopt; }
    // A fixed column name of the table.
    virtual QString SearchColumn() const = 0;
    // Opens the table's editor modally and returns when it is closed.
    virtual void OpenEditor(qint32 id, bool insert) = 0;
    // Lists that close once their editor is done instead of coming back.
    virtual bool ClosesAfterInsert() const { return false; }
    virtual bool ClosesAfterEdit() const { return false; }

    // bottomBar_'s row of controls, for a descendant's own buttons and fields.
    QHBoxLayout* ButtonBar() const { return bar_; }

    QFrame* bottomBar_ = nullptr;
    QFrame* titleBar_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QPushButton* insertButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QPushButton* searchButton_ = nullptr;

private:
    // Runs the editor with the list out of sight, then shows the list again or closes it.
    void RunEditor(qint32 id, bool insert, bool closeAfter);
    // Asks, then deletes the row in one transaction with the phase check of its registry.
    void DeleteRow(qint32 id);
    void ShowRows(const DataSet& rows);

    QHBoxLayout* bar_ = nullptr;
    QTableView* grid_ = nullptr;
    DataSetTableModel* dataSource_ = nullptr;
    QList<GridColumn> columns_;
};
