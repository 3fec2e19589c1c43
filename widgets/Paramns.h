#pragma once

#include "widgets/BorderStyle.h"

#include <QString>
#include <QtGlobal>

class IFontDefault;

// A window's settings for one call of ConfigureForm.
struct TParamns {
    const IFontDefault* Font = nullptr; // not owned; none means the toolkit's default font
    QString Caption;
    qint32 Height = 0;
    qint32 Width = 0;
    TBorderStyle BorderStyle = TBorderStyle::Sizeable;
};
