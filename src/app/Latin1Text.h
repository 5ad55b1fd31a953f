#pragma once
// The core's texts are Latin-1; the window converts them at its border.

#include <QString>

#include <string>

namespace Veltrano::Torvana {

inline QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text);
}

// A problem with a file as the core words it ("File:'path': reason"), the
// reason Latin-1.
inline QString FileProblemText(const QString& path, const std::string& reason)
{
    return QStringLiteral("File:'") + path + QStringLiteral("': ") + Latin1(reason);
}

} // namespace Veltrano::Torvana
