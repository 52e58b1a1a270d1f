#pragma once

#include <QFont>

namespace vinkora {

// The score and clock labels' font: Times New Roman bold, 36 px.
QFont labelFont();
// The windows' font: MS Sans Serif, 11 px.
QFont windowFont();

}  // namespace vinkora
