#pragma once

#include "search/FormBuscaPadrao.h"

#include <functional>

class DataSetTableModel;
class QComboBox;
class QTableView;

// The voters: searched by name, class or voting state; read-only while an election runs or
// after it. "Imprimir" prints the signature list of the voters found.
class TFormBuscaEleitores : public TFormBuscaPadrao {
    Q_OBJECT

public:
    explicit TFormBuscaEleitores(QWidget* owner = nullptr);

    static std::shared_ptr<IFormExibir> New(QWidget* owner);

    // Shows the signature list of `voters` (the list's last search) in a print preview owned
    // by `owner`; `footer` is the list's credit line.
    using SignatureListPrinter =
        std::function<void(QWidget* owner, const DataSet& voters, const QString& footer)>;
    // Stands in for the signature list report; an empty printer restores the report.
    static void SetSignatureListPrinter(SignatureListPrinter printer);

    void FormCreate();
    void DBGridEleitoresDblClick();
    void BitBtnImprimirClick();

protected:
    std::shared_ptr<ICRUD> NewCRUD() override;
    // The column of the search kind chosen in ComboBoxTipoBusca.
    QString SearchColumn() const override;
    void OpenEditor(qint32 id, bool insert) override;

private:
    QTableView* DBGridEleitores = nullptr;
    DataSetTableModel* DataSourceEleitores = nullptr;
    QComboBox* ComboBoxTipoBusca = nullptr;
    QPushButton* BitBtnImprimir = nullptr;
};
