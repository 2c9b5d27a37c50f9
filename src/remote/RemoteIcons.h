// The pictures a scene or program can take on the remote, in the order the
// context menu offers them: two defaults, then five groups. The picture tool
// draws from the same table, so every path offered exists.
#pragma once

#include <QString>

namespace nimbra {

struct IconGroup
{
    const char* name;      // folder below ":/Nimbra/Images/Icons/"
    int count;
    const char* const* pictures;
};

namespace icons {
inline constexpr const char* kDefaults[2] = {"SceneIcon", "ProgramIcon"};
inline constexpr const char* kEclairage[6] = {"LampeBureau", "Laser", "LED", "Lyre", "Projecteur", "Scanner"};
inline constexpr const char* kExterieur[7] = {"Fontaine", "Jacuzzi", "Jardin", "Monument", "Palmiers", "Piscine",
                                              "Statue"};
inline constexpr const char* kInterieur[19] = {"Balcon", "Bar", "Bibliotheque", "Canape", "Chambre", "Cuisine",
                                               "Entree", "Escalier", "Facade", "Fenetre", "Garage", "Immeuble",
                                               "Maison", "Plafond", "SalleDeBain", "Salon", "Table", "Toiture",
                                               "WC"};
inline constexpr const char* kMusic[11] = {"Classic", "Concert", "Disco", "HipHop", "Jazz", "Music", "Piano",
                                           "PisteDanse", "Rnb", "Rock", "Techno"};
inline constexpr const char* kPeriode[7] = {"ApresMidi", "Arret", "Debut", "Matin", "Midi", "Nuit", "Soir"};
} // namespace icons

inline constexpr int kIconGroupCount = 5;
inline constexpr IconGroup kIconGroups[kIconGroupCount] = {
    {"Eclairage", 6, icons::kEclairage},
    {"Exterieur", 7, icons::kExterieur},
    {"Interieur", 19, icons::kInterieur},
    {"Music", 11, icons::kMusic},
    {"Periode", 7, icons::kPeriode},
};

// ":/Nimbra/Images/SceneIcon.png" (index 0) or ":/Nimbra/Images/ProgramIcon.png" (1).
inline QString DefaultIconPath(int index)
{
    return QStringLiteral(":/Nimbra/Images/%1.png").arg(QLatin1String(icons::kDefaults[index]));
}

// ":/Nimbra/Images/Icons/<group>/<picture>.png"
inline QString GroupIconPath(int group, int index)
{
    return QStringLiteral(":/Nimbra/Images/Icons/%1/%2.png")
        .arg(QLatin1String(kIconGroups[group].name), QLatin1String(kIconGroups[group].pictures[index]));
}

} // namespace nimbra
