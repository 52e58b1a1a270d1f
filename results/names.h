// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace vinkora {

// A typed name as the file keeps it: one Windows-1257 byte a character, the
// first nine characters, "?" for a character the code page lacks; control
// characters (CR, LF, ...) never enter.
std::string NameBytes(const QString& typed);

// A name read from the file, decoded from Windows-1257.
QString NameText(const std::string& bytes);

}  // namespace vinkora
