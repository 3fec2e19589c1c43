#pragma once

#include "admin/search/FormBuscaPadrao.h"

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

    void FormCreate();
    void DBGridEleitoresDblClick();
    // The signature list of the voters of the last search, in its preview; then the list closes.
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
