// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/fontfamily.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace
{

// the database's own spelling of an installed family, or an empty string
QString installedSpelling(const QStringList& installed, const QString& name)
{
    for (const QString& family : installed)
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return {};
}

// the families fontconfig's rules put in a family's place with a strong binding, in order: those
// come before any other face when the toolkit asks fontconfig for the family's fallbacks
QStringList stronglyBoundFamilies(const QString& family)
{
    QStringList families;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return families;
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternIter it;
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern) && FcPatternFindIter(pattern, &it, FC_FAMILY)) {
        FcValue value;
        FcValueBinding binding;
        for (int i = 0; FcPatternIterGetValue(pattern, &it, i, &value, &binding) == FcResultMatch; ++i) {
            if (binding != FcValueBindingStrong && binding != FcValueBindingSame)
                break; // the weak ones are only a rough order, left to the toolkit
            if (value.type == FcTypeString)
                families << QString::fromUtf8(reinterpret_cast<const char*>(value.u.s));
        }
    }
    FcPatternDestroy(pattern);
    return families;
}

} // namespace

QString InstalledFamily(const QString& family)
{
    static QHash<QString, QString> known;
    const auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const QStringList installed = QFontDatabase::families();
    QString found = installedSpelling(installed, family);
    const QStringList substitutes = QFont::substitutes(family);
    for (qsizetype i = 0; found.isEmpty() && i < substitutes.size(); ++i)
        found = installedSpelling(installed, substitutes[i]);
    if (found.isEmpty()) {
        const QStringList bound = stronglyBoundFamilies(family);
        for (qsizetype i = 0; found.isEmpty() && i < bound.size(); ++i)
            found = installedSpelling(installed, bound[i]);
    }
    if (found.isEmpty())
        found = family; // the toolkit's own search
    known.insert(family, found);
    return found;
}
