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
    // The signature list of the voters of the last search, in its preview; then the list closes.
    void PrintSignatureList();

protected:
    std::shared_ptr<ICRUD> NewCRUD() override;
    std::optional<RegistryPhase::Registry> PhaseRegistry() const override {
        return RegistryPhase::Registry::Voters;
    }
    // The column of the search kind chosen in searchKindCombo_.
    QString SearchColumn() const override;
    void OpenEditor(qint32 id, bool insert) override;

private:
    QTableView* voterGrid_ = nullptr;
    DataSetTableModel* voterRows_ = nullptr;
    QComboBox* searchKindCombo_ = nullptr;
    QPushButton* printButton_ = nullptr;
};
