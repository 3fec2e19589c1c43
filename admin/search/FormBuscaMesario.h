#pragma once

#include "admin/search/FormBuscaPadrao.h"

class DataSetTableModel;
class QTableView;

// The presiding officers and poll workers: searched by name. While an election runs only new
// ones may be added; after it, nothing changes.
class TFormBuscaMesario : public TFormBuscaPadrao {
    Q_OBJECT

public:
    explicit TFormBuscaMesario(QWidget* owner = nullptr);

    static std::shared_ptr<IFormExibir> New(QWidget* owner);

    void FormCreate();

protected:
    std::shared_ptr<ICRUD> NewCRUD() override;
    std::optional<RegistryPhase::Registry> PhaseRegistry() const override {
        return RegistryPhase::Registry::PollWorkers;
    }
    QString SearchColumn() const override;
    void OpenEditor(qint32 id, bool insert) override;

private:
    QTableView* pollWorkerGrid_ = nullptr;
    DataSetTableModel* pollWorkerRows_ = nullptr;
};
