#include "Utils.hpp"

#include "DateTexts.hpp"
#include "RichTextEncoder.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QUrl>

#include <cmath>

namespace {
constexpr auto SecurityAlphabetId = "call_zrtp_token_verification_possible_characters";
constexpr auto EnglishSecurityAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

struct Country {
    QLocale::Territory territory;
    const char *source; // the name of the territory's enumerator in QLocale
};
// Every shipped language translates these in the context "country".
const Country Countries[] = {
    {QLocale::Afghanistan, QT_TRANSLATE_NOOP("country", "Afghanistan")},
    {QLocale::Albania, QT_TRANSLATE_NOOP("country", "Albania")},
    {QLocale::Algeria, QT_TRANSLATE_NOOP("country", "Algeria")},
    {QLocale::AmericanSamoa, QT_TRANSLATE_NOOP("country", "AmericanSamoa")},
    {QLocale::Andorra, QT_TRANSLATE_NOOP("country", "Andorra")},
    {QLocale::Angola, QT_TRANSLATE_NOOP("country", "Angola")},
    {QLocale::Anguilla, QT_TRANSLATE_NOOP("country", "Anguilla")},
    {QLocale::AntiguaAndBarbuda, QT_TRANSLATE_NOOP("country", "AntiguaAndBarbuda")},
    {QLocale::Argentina, QT_TRANSLATE_NOOP("country", "Argentina")},
    {QLocale::Armenia, QT_TRANSLATE_NOOP("country", "Armenia")},
    {QLocale::Aruba, QT_TRANSLATE_NOOP("country", "Aruba")},
    {QLocale::Australia, QT_TRANSLATE_NOOP("country", "Australia")},
    {QLocale::Austria, QT_TRANSLATE_NOOP("country", "Austria")},
    {QLocale::Azerbaijan, QT_TRANSLATE_NOOP("country", "Azerbaijan")},
    {QLocale::Bahamas, QT_TRANSLATE_NOOP("country", "Bahamas")},
    {QLocale::Bahrain, QT_TRANSLATE_NOOP("country", "Bahrain")},
    {QLocale::Bangladesh, QT_TRANSLATE_NOOP("country", "Bangladesh")},
    {QLocale::Barbados, QT_TRANSLATE_NOOP("country", "Barbados")},
    {QLocale::Belarus, QT_TRANSLATE_NOOP("country", "Belarus")},
    {QLocale::Belgium, QT_TRANSLATE_NOOP("country", "Belgium")},
    {QLocale::Belize, QT_TRANSLATE_NOOP("country", "Belize")},
    {QLocale::Benin, QT_TRANSLATE_NOOP("country", "Benin")},
    {QLocale::Bermuda, QT_TRANSLATE_NOOP("country", "Bermuda")},
    {QLocale::Bhutan, QT_TRANSLATE_NOOP("country", "Bhutan")},
    {QLocale::Bolivia, QT_TRANSLATE_NOOP("country", "Bolivia")},
    {QLocale::BosniaAndHerzegowina, QT_TRANSLATE_NOOP("country", "BosniaAndHerzegowina")},
    {QLocale::Botswana, QT_TRANSLATE_NOOP("country", "Botswana")},
    {QLocale::Brazil, QT_TRANSLATE_NOOP("country", "Brazil")},
    {QLocale::Brunei, QT_TRANSLATE_NOOP("country", "Brunei")},
    {QLocale::Bulgaria, QT_TRANSLATE_NOOP("country", "Bulgaria")},
    {QLocale::BurkinaFaso, QT_TRANSLATE_NOOP("country", "BurkinaFaso")},
    {QLocale::Burundi, QT_TRANSLATE_NOOP("country", "Burundi")},
    {QLocale::Cambodia, QT_TRANSLATE_NOOP("country", "Cambodia")},
    {QLocale::Cameroon, QT_TRANSLATE_NOOP("country", "Cameroon")},
    {QLocale::Canada, QT_TRANSLATE_NOOP("country", "Canada")},
    {QLocale::CapeVerde, QT_TRANSLATE_NOOP("country", "CapeVerde")},
    {QLocale::CaymanIslands, QT_TRANSLATE_NOOP("country", "CaymanIslands")},
    {QLocale::CentralAfricanRepublic, QT_TRANSLATE_NOOP("country", "CentralAfricanRepublic")},
    {QLocale::Chad, QT_TRANSLATE_NOOP("country", "Chad")},
    {QLocale::Chile, QT_TRANSLATE_NOOP("country", "Chile")},
    {QLocale::China, QT_TRANSLATE_NOOP("country", "China")},
    {QLocale::Colombia, QT_TRANSLATE_NOOP("country", "Colombia")},
    {QLocale::Comoros, QT_TRANSLATE_NOOP("country", "Comoros")},
    {QLocale::PeoplesRepublicOfCongo, QT_TRANSLATE_NOOP("country", "PeoplesRepublicOfCongo")},
    {QLocale::DemocraticRepublicOfCongo, QT_TRANSLATE_NOOP("country", "DemocraticRepublicOfCongo")},
    {QLocale::CookIslands, QT_TRANSLATE_NOOP("country", "CookIslands")},
    {QLocale::CostaRica, QT_TRANSLATE_NOOP("country", "CostaRica")},
    {QLocale::Croatia, QT_TRANSLATE_NOOP("country", "Croatia")},
    {QLocale::Cuba, QT_TRANSLATE_NOOP("country", "Cuba")},
    {QLocale::Cyprus, QT_TRANSLATE_NOOP("country", "Cyprus")},
    {QLocale::CzechRepublic, QT_TRANSLATE_NOOP("country", "CzechRepublic")},
    {QLocale::Denmark, QT_TRANSLATE_NOOP("country", "Denmark")},
    {QLocale::Djibouti, QT_TRANSLATE_NOOP("country", "Djibouti")},
    {QLocale::Dominica, QT_TRANSLATE_NOOP("country", "Dominica")},
    {QLocale::DominicanRepublic, QT_TRANSLATE_NOOP("country", "DominicanRepublic")},
    {QLocale::Ecuador, QT_TRANSLATE_NOOP("country", "Ecuador")},
    {QLocale::Egypt, QT_TRANSLATE_NOOP("country", "Egypt")},
    {QLocale::ElSalvador, QT_TRANSLATE_NOOP("country", "ElSalvador")},
    {QLocale::EquatorialGuinea, QT_TRANSLATE_NOOP("country", "EquatorialGuinea")},
    {QLocale::Eritrea, QT_TRANSLATE_NOOP("country", "Eritrea")},
    {QLocale::Estonia, QT_TRANSLATE_NOOP("country", "Estonia")},
    {QLocale::Swaziland, QT_TRANSLATE_NOOP("country", "Swaziland")},
    {QLocale::Ethiopia, QT_TRANSLATE_NOOP("country", "Ethiopia")},
    {QLocale::FalklandIslands, QT_TRANSLATE_NOOP("country", "FalklandIslands")},
    {QLocale::FaroeIslands, QT_TRANSLATE_NOOP("country", "FaroeIslands")},
    {QLocale::Fiji, QT_TRANSLATE_NOOP("country", "Fiji")},
    {QLocale::Finland, QT_TRANSLATE_NOOP("country", "Finland")},
    {QLocale::France, QT_TRANSLATE_NOOP("country", "France")},
    {QLocale::FrenchGuiana, QT_TRANSLATE_NOOP("country", "FrenchGuiana")},
    {QLocale::FrenchPolynesia, QT_TRANSLATE_NOOP("country", "FrenchPolynesia")},
    {QLocale::Gabon, QT_TRANSLATE_NOOP("country", "Gabon")},
    {QLocale::Gambia, QT_TRANSLATE_NOOP("country", "Gambia")},
    {QLocale::Georgia, QT_TRANSLATE_NOOP("country", "Georgia")},
    {QLocale::Germany, QT_TRANSLATE_NOOP("country", "Germany")},
    {QLocale::Ghana, QT_TRANSLATE_NOOP("country", "Ghana")},
    {QLocale::Gibraltar, QT_TRANSLATE_NOOP("country", "Gibraltar")},
    {QLocale::Greece, QT_TRANSLATE_NOOP("country", "Greece")},
    {QLocale::Greenland, QT_TRANSLATE_NOOP("country", "Greenland")},
    {QLocale::Grenada, QT_TRANSLATE_NOOP("country", "Grenada")},
    {QLocale::Guadeloupe, QT_TRANSLATE_NOOP("country", "Guadeloupe")},
    {QLocale::Guam, QT_TRANSLATE_NOOP("country", "Guam")},
    {QLocale::Guatemala, QT_TRANSLATE_NOOP("country", "Guatemala")},
    {QLocale::GuineaBissau, QT_TRANSLATE_NOOP("country", "GuineaBissau")},
    {QLocale::Guinea, QT_TRANSLATE_NOOP("country", "Guinea")},
    {QLocale::Guyana, QT_TRANSLATE_NOOP("country", "Guyana")},
    {QLocale::Haiti, QT_TRANSLATE_NOOP("country", "Haiti")},
    {QLocale::Honduras, QT_TRANSLATE_NOOP("country", "Honduras")},
    {QLocale::HongKong, QT_TRANSLATE_NOOP("country", "HongKong")},
    {QLocale::Hungary, QT_TRANSLATE_NOOP("country", "Hungary")},
    {QLocale::Iceland, QT_TRANSLATE_NOOP("country", "Iceland")},
    {QLocale::India, QT_TRANSLATE_NOOP("country", "India")},
    {QLocale::Indonesia, QT_TRANSLATE_NOOP("country", "Indonesia")},
    {QLocale::Iran, QT_TRANSLATE_NOOP("country", "Iran")},
    {QLocale::Iraq, QT_TRANSLATE_NOOP("country", "Iraq")},
    {QLocale::Ireland, QT_TRANSLATE_NOOP("country", "Ireland")},
    {QLocale::Israel, QT_TRANSLATE_NOOP("country", "Israel")},
    {QLocale::Italy, QT_TRANSLATE_NOOP("country", "Italy")},
    {QLocale::IvoryCoast, QT_TRANSLATE_NOOP("country", "IvoryCoast")},
    {QLocale::Jamaica, QT_TRANSLATE_NOOP("country", "Jamaica")},
    {QLocale::Japan, QT_TRANSLATE_NOOP("country", "Japan")},
    {QLocale::Jordan, QT_TRANSLATE_NOOP("country", "Jordan")},
    {QLocale::Kazakhstan, QT_TRANSLATE_NOOP("country", "Kazakhstan")},
    {QLocale::Kenya, QT_TRANSLATE_NOOP("country", "Kenya")},
    {QLocale::Kiribati, QT_TRANSLATE_NOOP("country", "Kiribati")},
    {QLocale::Kuwait, QT_TRANSLATE_NOOP("country", "Kuwait")},
    {QLocale::Kyrgyzstan, QT_TRANSLATE_NOOP("country", "Kyrgyzstan")},
    {QLocale::Laos, QT_TRANSLATE_NOOP("country", "Laos")},
    {QLocale::Latvia, QT_TRANSLATE_NOOP("country", "Latvia")},
    {QLocale::Lebanon, QT_TRANSLATE_NOOP("country", "Lebanon")},
    {QLocale::Lesotho, QT_TRANSLATE_NOOP("country", "Lesotho")},
    {QLocale::Liberia, QT_TRANSLATE_NOOP("country", "Liberia")},
    {QLocale::Libya, QT_TRANSLATE_NOOP("country", "Libya")},
    {QLocale::Liechtenstein, QT_TRANSLATE_NOOP("country", "Liechtenstein")},
    {QLocale::Lithuania, QT_TRANSLATE_NOOP("country", "Lithuania")},
    {QLocale::Luxembourg, QT_TRANSLATE_NOOP("country", "Luxembourg")},
    {QLocale::Macau, QT_TRANSLATE_NOOP("country", "Macau")},
    {QLocale::Macedonia, QT_TRANSLATE_NOOP("country", "Macedonia")},
    {QLocale::Madagascar, QT_TRANSLATE_NOOP("country", "Madagascar")},
    {QLocale::Malawi, QT_TRANSLATE_NOOP("country", "Malawi")},
    {QLocale::Malaysia, QT_TRANSLATE_NOOP("country", "Malaysia")},
    {QLocale::Maldives, QT_TRANSLATE_NOOP("country", "Maldives")},
    {QLocale::Mali, QT_TRANSLATE_NOOP("country", "Mali")},
    {QLocale::Malta, QT_TRANSLATE_NOOP("country", "Malta")},
    {QLocale::MarshallIslands, QT_TRANSLATE_NOOP("country", "MarshallIslands")},
    {QLocale::Martinique, QT_TRANSLATE_NOOP("country", "Martinique")},
    {QLocale::Mauritania, QT_TRANSLATE_NOOP("country", "Mauritania")},
    {QLocale::Mauritius, QT_TRANSLATE_NOOP("country", "Mauritius")},
    {QLocale::Mayotte, QT_TRANSLATE_NOOP("country", "Mayotte")},
    {QLocale::Mexico, QT_TRANSLATE_NOOP("country", "Mexico")},
    {QLocale::Micronesia, QT_TRANSLATE_NOOP("country", "Micronesia")},
    {QLocale::Moldova, QT_TRANSLATE_NOOP("country", "Moldova")},
    {QLocale::Monaco, QT_TRANSLATE_NOOP("country", "Monaco")},
    {QLocale::Mongolia, QT_TRANSLATE_NOOP("country", "Mongolia")},
    {QLocale::Montenegro, QT_TRANSLATE_NOOP("country", "Montenegro")},
    {QLocale::Montserrat, QT_TRANSLATE_NOOP("country", "Montserrat")},
    {QLocale::Morocco, QT_TRANSLATE_NOOP("country", "Morocco")},
    {QLocale::Mozambique, QT_TRANSLATE_NOOP("country", "Mozambique")},
    {QLocale::Myanmar, QT_TRANSLATE_NOOP("country", "Myanmar")},
    {QLocale::Namibia, QT_TRANSLATE_NOOP("country", "Namibia")},
    {QLocale::NauruCountry, QT_TRANSLATE_NOOP("country", "NauruCountry")},
    {QLocale::Nepal, QT_TRANSLATE_NOOP("country", "Nepal")},
    {QLocale::Netherlands, QT_TRANSLATE_NOOP("country", "Netherlands")},
    {QLocale::NewCaledonia, QT_TRANSLATE_NOOP("country", "NewCaledonia")},
    {QLocale::NewZealand, QT_TRANSLATE_NOOP("country", "NewZealand")},
    {QLocale::Nicaragua, QT_TRANSLATE_NOOP("country", "Nicaragua")},
    {QLocale::Nigeria, QT_TRANSLATE_NOOP("country", "Nigeria")},
    {QLocale::Niger, QT_TRANSLATE_NOOP("country", "Niger")},
    {QLocale::Niue, QT_TRANSLATE_NOOP("country", "Niue")},
    {QLocale::NorfolkIsland, QT_TRANSLATE_NOOP("country", "NorfolkIsland")},
    {QLocale::NorthernMarianaIslands, QT_TRANSLATE_NOOP("country", "NorthernMarianaIslands")},
    {QLocale::DemocraticRepublicOfKorea, QT_TRANSLATE_NOOP("country", "DemocraticRepublicOfKorea")},
    {QLocale::Norway, QT_TRANSLATE_NOOP("country", "Norway")},
    {QLocale::Oman, QT_TRANSLATE_NOOP("country", "Oman")},
    {QLocale::Pakistan, QT_TRANSLATE_NOOP("country", "Pakistan")},
    {QLocale::Palau, QT_TRANSLATE_NOOP("country", "Palau")},
    {QLocale::PalestinianTerritories, QT_TRANSLATE_NOOP("country", "PalestinianTerritories")},
    {QLocale::Panama, QT_TRANSLATE_NOOP("country", "Panama")},
    {QLocale::PapuaNewGuinea, QT_TRANSLATE_NOOP("country", "PapuaNewGuinea")},
    {QLocale::Paraguay, QT_TRANSLATE_NOOP("country", "Paraguay")},
    {QLocale::Peru, QT_TRANSLATE_NOOP("country", "Peru")},
    {QLocale::Philippines, QT_TRANSLATE_NOOP("country", "Philippines")},
    {QLocale::Poland, QT_TRANSLATE_NOOP("country", "Poland")},
    {QLocale::Portugal, QT_TRANSLATE_NOOP("country", "Portugal")},
    {QLocale::PuertoRico, QT_TRANSLATE_NOOP("country", "PuertoRico")},
    {QLocale::Qatar, QT_TRANSLATE_NOOP("country", "Qatar")},
    {QLocale::Reunion, QT_TRANSLATE_NOOP("country", "Reunion")},
    {QLocale::Romania, QT_TRANSLATE_NOOP("country", "Romania")},
    {QLocale::RussianFederation, QT_TRANSLATE_NOOP("country", "RussianFederation")},
    {QLocale::Rwanda, QT_TRANSLATE_NOOP("country", "Rwanda")},
    {QLocale::SaintHelena, QT_TRANSLATE_NOOP("country", "SaintHelena")},
    {QLocale::SaintKittsAndNevis, QT_TRANSLATE_NOOP("country", "SaintKittsAndNevis")},
    {QLocale::SaintLucia, QT_TRANSLATE_NOOP("country", "SaintLucia")},
    {QLocale::SaintPierreAndMiquelon, QT_TRANSLATE_NOOP("country", "SaintPierreAndMiquelon")},
    {QLocale::SaintVincentAndTheGrenadines, QT_TRANSLATE_NOOP("country", "SaintVincentAndTheGrenadines")},
    {QLocale::Samoa, QT_TRANSLATE_NOOP("country", "Samoa")},
    {QLocale::SanMarino, QT_TRANSLATE_NOOP("country", "SanMarino")},
    {QLocale::SaoTomeAndPrincipe, QT_TRANSLATE_NOOP("country", "SaoTomeAndPrincipe")},
    {QLocale::SaudiArabia, QT_TRANSLATE_NOOP("country", "SaudiArabia")},
    {QLocale::Senegal, QT_TRANSLATE_NOOP("country", "Senegal")},
    {QLocale::Serbia, QT_TRANSLATE_NOOP("country", "Serbia")},
    {QLocale::Seychelles, QT_TRANSLATE_NOOP("country", "Seychelles")},
    {QLocale::SierraLeone, QT_TRANSLATE_NOOP("country", "SierraLeone")},
    {QLocale::Singapore, QT_TRANSLATE_NOOP("country", "Singapore")},
    {QLocale::Slovakia, QT_TRANSLATE_NOOP("country", "Slovakia")},
    {QLocale::Slovenia, QT_TRANSLATE_NOOP("country", "Slovenia")},
    {QLocale::SolomonIslands, QT_TRANSLATE_NOOP("country", "SolomonIslands")},
    {QLocale::Somalia, QT_TRANSLATE_NOOP("country", "Somalia")},
    {QLocale::SouthAfrica, QT_TRANSLATE_NOOP("country", "SouthAfrica")},
    {QLocale::RepublicOfKorea, QT_TRANSLATE_NOOP("country", "RepublicOfKorea")},
    {QLocale::Spain, QT_TRANSLATE_NOOP("country", "Spain")},
    {QLocale::SriLanka, QT_TRANSLATE_NOOP("country", "SriLanka")},
    {QLocale::Sudan, QT_TRANSLATE_NOOP("country", "Sudan")},
    {QLocale::Suriname, QT_TRANSLATE_NOOP("country", "Suriname")},
    {QLocale::Sweden, QT_TRANSLATE_NOOP("country", "Sweden")},
    {QLocale::Switzerland, QT_TRANSLATE_NOOP("country", "Switzerland")},
    {QLocale::Syria, QT_TRANSLATE_NOOP("country", "Syria")},
    {QLocale::Taiwan, QT_TRANSLATE_NOOP("country", "Taiwan")},
    {QLocale::Tajikistan, QT_TRANSLATE_NOOP("country", "Tajikistan")},
    {QLocale::Tanzania, QT_TRANSLATE_NOOP("country", "Tanzania")},
    {QLocale::Thailand, QT_TRANSLATE_NOOP("country", "Thailand")},
    {QLocale::Togo, QT_TRANSLATE_NOOP("country", "Togo")},
    {QLocale::TokelauTerritory, QT_TRANSLATE_NOOP("country", "Tokelau")},
    {QLocale::Tonga, QT_TRANSLATE_NOOP("country", "Tonga")},
    {QLocale::TrinidadAndTobago, QT_TRANSLATE_NOOP("country", "TrinidadAndTobago")},
    {QLocale::Tunisia, QT_TRANSLATE_NOOP("country", "Tunisia")},
    {QLocale::Turkey, QT_TRANSLATE_NOOP("country", "Turkey")},
    {QLocale::Turkmenistan, QT_TRANSLATE_NOOP("country", "Turkmenistan")},
    {QLocale::TurksAndCaicosIslands, QT_TRANSLATE_NOOP("country", "TurksAndCaicosIslands")},
    {QLocale::TuvaluTerritory, QT_TRANSLATE_NOOP("country", "Tuvalu")},
    {QLocale::Uganda, QT_TRANSLATE_NOOP("country", "Uganda")},
    {QLocale::Ukraine, QT_TRANSLATE_NOOP("country", "Ukraine")},
    {QLocale::UnitedArabEmirates, QT_TRANSLATE_NOOP("country", "UnitedArabEmirates")},
    {QLocale::UnitedKingdom, QT_TRANSLATE_NOOP("country", "UnitedKingdom")},
    {QLocale::UnitedStates, QT_TRANSLATE_NOOP("country", "UnitedStates")},
    {QLocale::Uruguay, QT_TRANSLATE_NOOP("country", "Uruguay")},
    {QLocale::Uzbekistan, QT_TRANSLATE_NOOP("country", "Uzbekistan")},
    {QLocale::Vanuatu, QT_TRANSLATE_NOOP("country", "Vanuatu")},
    {QLocale::Venezuela, QT_TRANSLATE_NOOP("country", "Venezuela")},
    {QLocale::Vietnam, QT_TRANSLATE_NOOP("country", "Vietnam")},
    {QLocale::WallisAndFutunaIslands, QT_TRANSLATE_NOOP("country", "WallisAndFutunaIslands")},
    {QLocale::Yemen, QT_TRANSLATE_NOOP("country", "Yemen")},
    {QLocale::Zambia, QT_TRANSLATE_NOOP("country", "Zambia")},
    {QLocale::Zimbabwe, QT_TRANSLATE_NOOP("country", "Zimbabwe")},
};

struct CodepointRange {
    char32_t first;
    char32_t last;
};
const CodepointRange EmojiRanges[] = {
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F77F}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x2600, 0x26FF}, {0x2700, 0x27BF},
};

// Some singular forms ("one day") hold no "%1"; QString::arg would warn about them.
QString withCount(QString text, int count) {
    return text.replace(QLatin1String("%1"), QString::number(count));
}

// A character outside the Basic Multilingual Plane stays whole.
QString firstCodepoint(const QString &text) {
    if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return text.left(2);
    return text.left(1);
}
} // namespace

Utils::Utils(QObject *parent) : QObject(parent) {}

QString Utils::formatDate(const QDateTime &date, bool includeTime, bool includeDateIfToday, const QString &format) {
    return DateTexts::current().formatDate(date, includeTime, includeDateIfToday, format);
}

QString Utils::formatDateElapsedTime(const QDateTime &date) {
    return DateTexts::current().formatDateElapsedTime(date);
}

QString Utils::formatTime(const QDateTime &date) {
    return date.toString(QStringLiteral("hh:mm"));
}

QString Utils::formatDuration(int durationMs) {
    return DateTexts::current().formatDuration(durationMs);
}

QString Utils::formatElapsedTime(int seconds, bool dotsSeparator) {
    // Months of 30 days and years of 360, so that the units divide evenly.
    if (const int years = seconds / 31104000; years > 0)
        return withCount(tr("number_of_years", nullptr, years), years);
    if (const int months = seconds / 2592000; months > 0)
        return withCount(tr("number_of_month", nullptr, months), months);
    if (const int weeks = seconds / 604800; weeks > 0)
        return withCount(tr("number_of_weeks", nullptr, weeks), weeks);
    if (const int days = seconds / 86400; days > 0)
        return withCount(tr("number_of_days", nullptr, days), days);
    const int hours = seconds / 3600;
    const auto minutes = static_cast<int>(std::floor((seconds - 3600.0 * hours) / 60.0));
    const int rest = seconds - 3600 * hours - 60 * minutes;
    if (dotsSeparator) {
        const auto twoDigits = [](int value) {
            return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
        };
        const QString tail = twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
        if (hours == 0)
            return tail;
        return (hours >= 1 && hours <= 9 ? twoDigits(hours) : QString::number(hours)) + QLatin1Char(':') + tail;
    }
    QString text;
    if (hours != 0)
        text += QString::number(hours) + QStringLiteral("h ");
    if (minutes != 0)
        text += QString::number(minutes) + QStringLiteral("min ");
    return text + QString::number(rest) + QLatin1Char('s');
}

QString Utils::getEphemeralFormatedTime(int selectedTime) {
    switch (selectedTime) {
    case 60:
        return withCount(tr("nMinute", nullptr, 1), 1);
    case 3600:
        return withCount(tr("nHour", nullptr, 1), 1);
    case 86400:
        return withCount(tr("nDay", nullptr, 1), 1);
    case 259200:
        return withCount(tr("nDay", nullptr, 3), 3);
    case 604800:
        return withCount(tr("nWeek", nullptr, 1), 1);
    default:
        return withCount(tr("nSeconds", nullptr, selectedTime), selectedTime);
    }
}

QString Utils::toDateString(const QDateTime &date, const QString &format) {
    return QLocale().toString(date, format.isEmpty() ? QStringLiteral("ddd d MMMM yyyy") : format);
}

QString Utils::toDateString(const QDate &date, const QString &format) {
    return QLocale().toString(date, format.isEmpty() ? QStringLiteral("ddd d, MMMM") : format);
}

QString Utils::toDateDayString(const QDateTime &date) {
    return QLocale().toString(date, QStringLiteral("d"));
}

QString Utils::toDateHourString(const QDateTime &date) {
    return QLocale().toString(date, QStringLiteral("hh:mm"));
}

QString Utils::toDateDayNameString(const QDateTime &date) {
    return QLocale().toString(date, QStringLiteral("ddd"));
}

QString Utils::toDateMonthString(const QDateTime &date) {
    return QLocale().toString(date, QStringLiteral("MMMM"));
}

QString Utils::toDateMonthAndYearString(const QDateTime &date) {
    return QLocale().toString(date, QStringLiteral("MMMM yyyy"));
}

QString Utils::toDateTimeString(const QDateTime &date, const QString &format) {
    return DateTexts::current().toDateTimeString(date, format);
}

QString Utils::toTimeString(const QDateTime &date, const QString &format) {
    return DateTexts::toTimeString(date, format);
}

QDateTime Utils::toOffsetDateTime(const QDateTime &date) {
    return DateTexts::toOffsetDateTime(date);
}

bool Utils::isCurrentDay(const QDate &date) {
    return DateTexts::current().isCurrentDay(date);
}

bool Utils::isCurrentDay(const QDateTime &date) {
    return DateTexts::current().isCurrentDay(date);
}

bool Utils::isCurrentMonth(const QDate &date) {
    return DateTexts::current().isCurrentMonth(date);
}

bool Utils::isCurrentYear(const QDate &date) {
    return DateTexts::current().isCurrentYear(date);
}

bool Utils::datesAreEqual(const QDate &a, const QDate &b) {
    return a.day() == b.day() && a.month() == b.month() && a.year() == b.year();
}

bool Utils::dateisInMonth(const QDate &a, int month, int year) {
    return a.month() == month && a.year() == year;
}

QDateTime Utils::createDateTime(const QDate &date, int hour, int min) {
    return QDateTime(date, QTime(hour, min, 0, 0));
}

QDateTime Utils::getCurrentDateTime() {
    return QDateTime::currentDateTime();
}

QDateTime Utils::getCurrentDateTimeUtc() {
    return QDateTime::currentDateTimeUtc();
}

int Utils::getYear(const QDate &date) {
    return date.year();
}

int Utils::secsTo(const QString &start, const QString &end) {
    const QDateTime from = QDateTime::fromString(start, QStringLiteral("hh:mm"));
    const QDateTime to = QDateTime::fromString(end, QStringLiteral("hh:mm"));
    if (!from.isValid() || !to.isValid())
        return 0;
    return static_cast<int>(from.secsTo(to));
}

QDateTime Utils::addSecs(const QDateTime &date, int secs) {
    return date.addSecs(secs);
}

QDateTime Utils::addYears(const QDateTime &date, int years) {
    return date.addYears(years);
}

int Utils::timeOffset(const QTime &start, const QTime &end) {
    return start.secsTo(end);
}

int Utils::daysOffset(const QDateTime &start, const QDateTime &end) {
    return static_cast<int>(start.daysTo(end));
}

QString Utils::getInitials(const QString &username, int letterCount) {
    if (username.isEmpty())
        return QString();
    static const QRegularExpression Separators(QStringLiteral("[\\s\\.]+"));
    const QStringList parts = username.split(Separators, Qt::KeepEmptyParts);
    QStringList initials;
    qsizetype index = 0;
    while (index < parts.size() && parts.at(index).isEmpty())
        ++index;
    if (index == parts.size())
        return QString();
    initials.append(firstCodepoint(parts.at(index)));
    if (codepointIsEmoji(username.toUcs4().value(0)))
        return initials.first();
    if (letterCount > 1 && parts.size() > 1) {
        for (++index; index < parts.size(); ++index) {
            if (!parts.at(index).isEmpty()) {
                initials.append(firstCodepoint(parts.at(index)));
                break;
            }
        }
    }
    return QLocale().toUpper(initials.join(QString()));
}

QString Utils::getGivenNameFromFullName(const QString &fullName) {
    if (fullName.isEmpty())
        return QString();
    return fullName.split(QLatin1Char(' '), Qt::KeepEmptyParts).first();
}

QString Utils::getFamilyNameFromFullName(const QString &fullName) {
    if (fullName.isEmpty())
        return QString();
    QStringList parts = fullName.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    parts.removeFirst();
    return parts.join(QLatin1Char(' '));
}

QStringList Utils::generateSecurityLettersArray(int arraySize, int correctIndex, const QString &correctCode) {
    QString alphabet = tr(SecurityAlphabetId);
    // An interface language without the entry would otherwise draw from the letters of its id.
    if (alphabet == QLatin1String(SecurityAlphabetId))
        alphabet = QString::fromLatin1(EnglishSecurityAlphabet);
    const qsizetype symbols = alphabet.size();
    const bool hasCorrect = correctIndex >= 0 && correctIndex < arraySize;
    const bool correctIsDrawable =
        correctCode.size() == 2 && alphabet.contains(correctCode.at(0)) && alphabet.contains(correctCode.at(1));
    const qsizetype drawable = symbols * symbols - (correctIsDrawable ? 1 : 0);
    const qsizetype toDraw = qMax(0, arraySize) - (hasCorrect ? 1 : 0);
    if (toDraw > drawable) {
        qWarning().noquote() << QStringLiteral("[Utils]: %1 security codes asked, only %2 distinct ones exist")
                                    .arg(toDraw)
                                    .arg(drawable);
        return QStringList();
    }

    QStringList codes;
    auto *random = QRandomGenerator::global();
    for (int index = 0; index < arraySize; ++index) {
        if (index == correctIndex) {
            codes.append(correctCode);
            continue;
        }
        QString code;
        do {
            code = QString(alphabet.at(random->bounded(symbols))) + alphabet.at(random->bounded(symbols));
        } while (codes.contains(code) || code == correctCode);
        codes.append(code);
    }
    return codes;
}

QString Utils::getCountryName(QLocale::Territory territory) {
    for (const Country &country : Countries) {
        if (country.territory != territory)
            continue;
        const QString translated = QCoreApplication::translate("country", country.source);
        if (translated != QLatin1String(country.source))
            return translated;
        break;
    }
    return QLocale::territoryToString(territory);
}

bool Utils::codepointIsEmoji(char32_t codepoint) {
    for (const CodepointRange &range : EmojiRanges)
        if (codepoint >= range.first && codepoint <= range.last)
            return true;
    return false;
}

QString Utils::encodeEmojiToQmlRichFormat(const QString &body) {
    return body;
}

// The part is plain text, not a pattern; both it and the text are escaped before the markup is added.
QString Utils::boldTextPart(const QString &text, const QString &regex) {
    if (regex.isEmpty() || !text.contains(regex, Qt::CaseInsensitive))
        return text.toHtmlEscaped();
    QStringList pieces = text.split(regex, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (QString &piece : pieces)
        piece = piece.toHtmlEscaped();
    return pieces.join(QStringLiteral("<b>") + regex.toHtmlEscaped() + QStringLiteral("</b>"));
}

bool Utils::isOnlyEmojis(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const char32_t codepoint : text.toUcs4())
        if (codepoint > 0x20 && !codepointIsEmoji(codepoint))
            return false;
    return true;
}

bool Utils::isEmptyMessage(const QString &message) {
    return message.trimmed().isEmpty();
}

bool Utils::isInteger(const QString &text) {
    static const QRegularExpression Digits(QRegularExpression::anchoredPattern(QStringLiteral("\\d+")));
    return Digits.match(text).hasMatch();
}

bool Utils::isValidURL(const QString &url) {
    return QUrl(url, QUrl::TolerantMode).isValid();
}

bool Utils::stringMatchFormat(const QString &toMatch, const QRegularExpression &regExp) {
    return regExp.isValid() && regExp.match(toMatch).hasMatch();
}

QString Utils::toQString(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Utils::toStdString(const QString &text) {
    return text.toUtf8().toStdString();
}

QString Utils::getApplicationProduct() {
    return QStringLiteral("Quilbex7-Desktop").remove(QLatin1Char(' ')) + QLatin1Char('/') +
           QCoreApplication::applicationVersion();
}

QString Utils::getOsDescription() {
    return QSysInfo::productType().replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('/') +
           QSysInfo::productVersion().remove(QLatin1Char(' '));
}
