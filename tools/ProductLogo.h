#pragma once

#include <QPixmap>

// The product logo: a ballot box with a ballot going in, and the product name beside it.
namespace Trelvane::ProductLogo {

QPixmap Pixmap();

} // namespace Trelvane::ProductLogo
