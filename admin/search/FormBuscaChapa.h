/*
 * Declares the slate list. PhaseRegistry names the Slates registry, so an "Excluir" is checked
 * against the election's phase before it is written.
 */
#pragma once

#include "admin/search/FormBuscaPadrao.h"

class DataSetTableModel;
class QTableView;

// The slates: searched by description; read-only while an election runs or after it.
class TFormBuscaChapa : public TFormBuscaPadrao {
    Q_OBJECT

public:
    explicit TFormBuscaChapa(QWidget* owner = nullptr);

    static std::shared_ptr<IFormExibir> New(QWidget* owner);

    void FormCreate();

protected:
    std::shared_ptr<ICRUD> NewCRUD() override;
    // Returning a registry here makes DeleteRow go through RegistryPhase::Write instead of
    // deleting directly.
    std::optional<RegistryPhase::Registry> PhaseRegistry() const override {
        return RegistryPhase::Registry::Slates;
    }
    QString SearchColumn() const override;
    void OpenEditor(qint32 id, bool insert) override;

private:
    QTableView* slateGrid_ = nullptr;
    DataSetTableModel* slateRows_ = nullptr;
};
