#include "FormLogin.h"

#include "core/AppInfo.h"
#include "ui/EventGuard.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormLogin::TFormLogin(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(AppInfo::ProductTitle());

    auto* title = new QLabel(AppInfo::ProductTitle(), this);
    title->setObjectName(QStringLiteral("LabelTitulo"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    title->setFont(font);

    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("BitBtnFechar"));
    EventGuard::Connect(close, &QPushButton::clicked, this, [this](bool) { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(close, 0, Qt::AlignCenter);
}
