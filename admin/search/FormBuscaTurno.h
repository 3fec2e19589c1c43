#pragma once

#include "admin/search/FormBuscaPadrao.h"

class DataSetTableModel;
class QTableView;

// The shifts: searched by presiding officer. A new shift only while none is open; the list
// closes once the shift window is done.
class TFormBuscaTurno : public TFormBuscaPadrao {
    Q_OBJECT

public:
    explicit TFormBuscaTurno(QWidget* owner = nullptr);

    static std::shared_ptr<IFormExibir> New(QWidget* owner);

    void FormCreate();

protected:
    std::shared_ptr<ICRUD> NewCRUD() override;
    QString SearchColumn() const override;
    void OpenEditor(qint32 id, bool insert) override;
    bool ClosesAfterInsert() const override { return true; }
    bool ClosesAfterEdit() const override { return true; }

private:
    QTableView* shiftGrid_ = nullptr;
    DataSetTableModel* shiftRows_ = nullptr;
};
