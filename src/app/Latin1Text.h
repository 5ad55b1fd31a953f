#pragma once
// The core's texts are Latin-1; the window converts them at its border.

#include <QString>

#include <string>

namespace Veltrano::Torvana {

inline QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text);
}

} // namespace Veltrano::Torvana
