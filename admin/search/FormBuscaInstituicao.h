#pragma once

#include "admin/search/FormBuscaPadrao.h"

class DataSetTableModel;
class QTableView;

// The school: listed once when the window opens, with no search. A school is added only while
// none exists, and the list closes after it.
class TFormBuscaInstituicao : public TFormBuscaPadrao {
    Q_OBJECT

public:
    explicit TFormBuscaInstituicao(QWidget* owner = nullptr);

    static std::shared_ptr<IFormExibir> New(QWidget* owner);

    void FormCreate();

protected:
    std::shared_ptr<ICRUD> NewCRUD() override;
    std::optional<RegistryPhase::Registry> PhaseRegistry() const override {
        return RegistryPhase::Registry::School;
    }
    QString SearchColumn() const override;
    void OpenEditor(qint32 id, bool insert) override;
    bool ClosesAfterInsert() const override { return true; }

private:
    QTableView* schoolGrid_ = nullptr;
    DataSetTableModel* schoolRows_ = nullptr;
};
