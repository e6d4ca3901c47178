#include "core/holidays/BuiltInHolidays.h"

#include <QLocale>

namespace dv {

namespace {

const char *const kCountries[] = {
    "Australia", "Austria",     "Belgium",     "Brazil",         "Canada - English", "Canada - French",
    "Denmark",   "Finland",     "France",      "Germany",        "Ireland",          "Italy",
    "Japan",     "Netherlands", "New Zealand", "Norway",         "Portugal",         "South Africa",
    "Spain",     "Sweden",      "Switzerland", "United Kingdom", "United States",
};
constexpr int kCountryCount = int(sizeof kCountries / sizeof kCountries[0]);

struct Entry {
    int country;
    const char *code;
    const char *name; // UTF-8
};

// Checked against the holidays observed in 2026 to 2030. Rules that give the
// day itself: a substitute day off when a holiday falls on a weekend is not
// described.
const Entry kEntries[] = {
    // Australia (Labour Day: New South Wales, the ACT and South Australia).
    {0, "Jan01", "New Year's Day"},
    {0, "Jan26", "Australia Day"},
    {0, "Apr25", "ANZAC Day"},
    {0, "22Jun", "King's Birthday"},
    {0, "12Oct", "Labour Day"},
    {0, "Dec26", "Boxing Day"},
    {0, "Dec25", "Christmas"},
    // Austria.
    {1, "Jan01", "Neujahr"},
    {1, "Jan06", "Heilige Drei Könige"},
    {1, "May01", "Staatsfeiertag"},
    {1, "Aug15", "Mariä Himmelfahrt"},
    {1, "Oct26", "Nationalfeiertag"},
    {1, "Nov01", "Allerheiligen"},
    {1, "Dec08", "Mariä Empfängnis"},
    {1, "Dec25", "Weihnachtstag"},
    {1, "Dec26", "Stephanstag"},
    // Belgium.
    {2, "Jan01", "Nieuwjaar/Jour de l'An"},
    {2, "May01", "Feest van de Arbeid/Fête du Travail"},
    {2, "Jul11", "Feest Ned. Cultuurgem./Fête Comm. cult. néerl."},
    {2, "Jul21", "Nationale Feestdag/Fête Nationale"},
    {2, "Aug15", "O.L.V.-Hemelvaart./Assomption"},
    {2, "Sep27", "Feest. Franst. Cultuurgem./Fête Comm. cult. franç"},
    {2, "Nov01", "Allerheiligen/Toussaint"},
    {2, "Nov11", "Wapenstilstand 1918/Armistice 1918"},
    {2, "Dec25", "Kerstmis/Noël"},
    // Brazil.
    {3, "Jan01", "Confr. Universal"},
    {3, "Jan06", "Santos Reis"},
    {3, "Apr21", "Tiradentes"},
    {3, "May01", "Festa do Trabalho"},
    {3, "Jun29", "São Pedro"},
    {3, "Aug15", "Assunção N. Senhora"},
    {3, "Sep07", "Indep. do Brasil"},
    {3, "Oct12", "N. Sra. Aparecida"},
    {3, "Nov01", "Todos os Santos"},
    {3, "Nov02", "Finados"},
    {3, "Nov15", "Procl. da Rep."},
    {3, "Nov20", "Consciência Negra"},
    {3, "Dec08", "Imaculada Conceição"},
    {3, "Dec25", "Natal"},
    {3, "Dec31", "São Silvestre"},
    // Canada - English.
    {4, "Jan01", "New Year's Day"},
    {4, "Jul01", "Canada Day"},
    {4, "12Aug", "Civic Holiday"},
    {4, "12Sep", "Labour Day"},
    {4, "Sep30", "National Day for Truth and Reconciliation"},
    {4, "22Oct", "Thanksgiving Day"},
    {4, "Nov11", "Remembrance Day"},
    {4, "Dec25", "Christmas"},
    {4, "Dec26", "Boxing Day"},
    // Canada - French.
    {5, "Jan01", "Jour de l'An"},
    {5, "Jun24", "Fête Nationale des Québecois"},
    {5, "Jul01", "Fête du Canada"},
    {5, "12Sep", "Fête du Travail"},
    {5, "Sep30", "Journée nationale de la vérité et de la réconciliation"},
    {5, "22Oct", "Jour d'Action de Grâces"},
    {5, "Nov11", "Jour du Souvenir"},
    {5, "Dec25", "Noël"},
    {5, "Dec26", "Lendemain de Noël"},
    // Denmark.
    {6, "Jan01", "Nytår"},
    {6, "May01", "1. Maj"},
    {6, "Jun05", "Grundlovsdag"},
    {6, "Dec25", "Juledag"},
    {6, "Dec26", "2. Juledag"},
    // Finland.
    {7, "Jan01", "Uudenvuodenpäivä"},
    {7, "Jan06", "Loppiainen"},
    {7, "May01", "Vappu"},
    {7, "Dec06", "Itsenäisyyspäivä"},
    {7, "Dec24", "Jouluaato"},
    {7, "Dec25", "Joulupäivä"},
    {7, "Dec26", "2. joulupäivä"},
    // France.
    {8, "Jan01", "Jour de l'An"},
    {8, "May01", "Fête du Travail"},
    {8, "May08", "Armistice 1945"},
    {8, "Jul14", "Fête Nationale"},
    {8, "Aug15", "Assomption"},
    {8, "Nov01", "Toussaint"},
    {8, "Nov11", "Armistice 1918"},
    {8, "Dec25", "Noël"},
    // Germany.
    {9, "Jan01", "Neujahr"},
    {9, "Jan06", "Heilige Drei Könige"},
    {9, "May01", "Maifeiertag"},
    {9, "Oct03", "Tag der deutschen Einheit"},
    {9, "Nov01", "Allerheiligen"},
    {9, "Dec24", "Heiligabend"},
    {9, "Dec25", "1. Weihnachtstag"},
    {9, "Dec26", "2. Weihnachtstag"},
    {9, "Dec31", "Silvester"},
    // Ireland.
    {10, "Jan01", "New Year's Day"},
    {10, "Mar17", "St. Patrick's Day"},
    {10, "12Jun", "June Holiday"},
    {10, "12Aug", "August Holiday"},
    {10, "52Oct", "October Holiday"},
    {10, "Dec24", "Christmas Eve"},
    {10, "Dec25", "Christmas"},
    {10, "Dec26", "St. Stephen's Day"},
    {10, "Dec31", "New Year's Eve"},
    // Italy.
    {11, "Jan01", "Capodanno"},
    {11, "Jan06", "Epifania"},
    {11, "Apr25", "Anniv. della Liberazione"},
    {11, "May01", "Festa del Lavoro"},
    {11, "Jun02", "Festa della Repubblica"},
    {11, "Aug15", "Assunzione M.V."},
    {11, "Nov01", "Ognissanti"},
    {11, "Dec08", "Immacolata Concezione"},
    {11, "Dec25", "Natale"},
    {11, "Dec26", "Santo Stefano"},
    // Japan.
    {12, "Jan01", "New Year's Day"},
    {12, "22Jan", "Coming of Age Day"},
    {12, "Feb11", "Commemoration of the Founding of the Nation"},
    {12, "Feb23", "The Emperor's Birthday"},
    {12, "Apr29", "Showa Day"},
    {12, "May03", "Constitution Day"},
    {12, "May04", "Greenery Day"},
    {12, "May05", "Children's Day"},
    {12, "32Jul", "Marine Day"},
    {12, "Aug11", "Mountain Day"},
    {12, "32Sep", "Respect for the Aged Day"},
    {12, "22Oct", "Sports Day"},
    {12, "Nov23", "Labour Thanksgiving Day"},
    {12, "Nov03", "Culture Day"},
    // Netherlands.
    {13, "Jan01", "Nieuwjaar"},
    {13, "Apr27", "Koningsdag"},
    {13, "May05", "Bevrijdingsdag"},
    {13, "Dec25", "Kerstmis"},
    {13, "Dec26", "2de Kerstdag"},
    // New Zealand.
    {14, "Jan01", "New Year's Day"},
    {14, "Feb06", "Waitangi Day"},
    {14, "Apr25", "ANZAC Day"},
    {14, "12Jun", "King's Birthday"},
    {14, "42Oct", "Labour Day"},
    {14, "Dec25", "Christmas"},
    {14, "Dec26", "Boxing Day"},
    // Norway.
    {15, "Jan01", "Nyttårsdag"},
    {15, "May01", "1. mai"},
    {15, "May17", "17. mai"},
    {15, "Dec25", "Juledag"},
    {15, "Dec26", "2. Juledag"},
    // Portugal.
    {16, "Jan01", "Ano Novo"},
    {16, "Apr25", "Dia da Liberdade"},
    {16, "May01", "Dia do Trabalho"},
    {16, "Jun10", "Dia de Portugal"},
    {16, "Aug15", "Assunção de Nossa Senhora"},
    {16, "Oct05", "Proclamação da República"},
    {16, "Nov01", "Todos-os-Santos"},
    {16, "Dec01", "Restaur. de Independ"},
    {16, "Dec08", "Imaculada Conceição de Nossa Senhora"},
    {16, "Dec25", "Dia de Natal"},
    // South Africa.
    {17, "Jan01", "New Year's Day"},
    {17, "Mar21", "Human Rights Day"},
    {17, "Apr27", "Freedom Day"},
    {17, "May01", "Workers' Day"},
    {17, "Jun16", "Youth Day"},
    {17, "Aug09", "National Women's Day"},
    {17, "Sep24", "Heritage Day"},
    {17, "Dec16", "Day of Reconciliation"},
    {17, "Dec25", "Christmas"},
    {17, "Dec26", "Day of Goodwill"},
    // Spain (national and regional days).
    {18, "Jan01", "Año Nuevo"},
    {18, "Jan06", "Epifanía"},
    {18, "Jan23", "San Ildefonso"},
    {18, "Feb28", "Día de Andalucía"},
    {18, "Mar19", "San José"},
    {18, "Apr02", "Fiesta de la Primavera"},
    {18, "Apr23", "Día de Aragón/Día de Castilla y León"},
    {18, "May01", "Fiesta Trabajo"},
    {18, "May02", "Día de la Comunidad de Madrid"},
    {18, "May15", "San Isidro"},
    {18, "May30", "Día de Canarias"},
    {18, "May31", "Día de Castilla-La Mancha"},
    {18, "Jun09", "Día de la Región/Día de la Rioja"},
    {18, "Jun13", "San Antonio"},
    {18, "Jul07", "San Fermín"},
    {18, "Jul25", "Santiago"},
    {18, "Aug15", "Asunción"},
    {18, "Aug25", "Batalla de las Flores"},
    {18, "Sep08", "Día de Asturias/V. de San Lorenzo/V. Guadalupe"},
    {18, "Sep09", "Sta. María de la Cabeza"},
    {18, "Sep15", "N. Sra. Bien Aparecida"},
    {18, "Sep21", "San Mateo"},
    {18, "Sep24", "Sta. Mercedes"},
    {18, "Oct09", "Día de la Comunitat Valenciana"},
    {18, "Oct12", "Hispanidad"},
    {18, "Oct07", "N. Sra. del Rosario"},
    {18, "Dec06", "Día de la Constitución"},
    {18, "Dec08", "Inmaculada Concepción"},
    {18, "Dec25", "Navidad"},
    {18, "Dec26", "San Esteban"},
    // Sweden.
    {19, "Jan01", "Nyårsdagen"},
    {19, "Jan06", "Trettondagen"},
    {19, "May01", "Första maj"},
    {19, "51May", "Mors dag"},
    {19, "Jun06", "Sveriges nationaldag"},
    {19, "Oct24", "FN-dagen"},
    {19, "21Nov", "Fars dag"},
    {19, "Dec25", "Juldagen"},
    {19, "Dec26", "Annandag jul"},
    // Switzerland (national and cantonal days).
    {20, "Jan01", "Nouvel An/Neujahr/Capo d'anno"},
    {20, "Jan02", "Berchtoldstag"},
    {20, "Jan06", "Les 3 Rois/Heilige 3 Könige/Epifania"},
    {20, "Jan24", "Indépendance vaudoise"},
    {20, "Mar01", "République neuchâteloise"},
    {20, "Aug01", "Fête Nationale Suisse/Bundesfeier/Festa Federale"},
    {20, "Aug15", "Assomption de N.D./Mariä Himmelfahrt/Assunzione"},
    {20, "Dec08", "Imm. Concept. de N.D./Mariä Empfängnis/Immacolata"},
    {20, "Dec25", "Noël/Weihnachten/Natale"},
    {20, "Dec26", "St.-Etienne/Stephanstag/Santo Stefano"},
    {20, "Dec31", "Sylvestre/Silvester/S. Silvestro"},
    // United Kingdom (the summer bank holiday of England, Wales and
    // Northern Ireland).
    {21, "Jan01", "New Year's Day"},
    {21, "12May", "May Day"},
    {21, "52May", "Spring Bank Holiday"},
    {21, "Jul12", "Battle of the Boyne, Northern Ireland"},
    {21, "52Aug", "Summer Bank Holiday"},
    {21, "Dec24", "Christmas Eve"},
    {21, "Dec25", "Christmas"},
    {21, "Dec26", "Boxing Day"},
    {21, "Dec31", "New Year's Eve"},
    // United States.
    {22, "Jan01", "New Year's Day"},
    {22, "32Jan", "Martin Luther King, Jr."},
    {22, "Feb02", "Groundhog Day"},
    {22, "Feb12", "Lincoln's Birthday"},
    {22, "Feb14", "Valentine's Day"},
    {22, "32Feb", "President's Day"},
    {22, "Feb22", "Washington's Birthday"},
    {22, "21Mar", "Daylight Savings Time Begins"},
    {22, "Mar17", "St. Patrick's Day"},
    {22, "Apr01", "April Fool's Day"},
    {22, "21May", "Mother's Day"},
    {22, "37May", "Armed Forces Day"},
    {22, "52May", "Memorial Day (Observed)"},
    {22, "Jun14", "Flag Day"},
    {22, "Jun19", "Juneteenth"},
    {22, "31Jun", "Father's Day"},
    {22, "Jul04", "Independence Day"},
    {22, "12Sep", "Labor Day"},
    {22, "22Oct", "Columbus Day (Observed)"},
    {22, "Oct31", "Halloween"},
    {22, "11Nov", "Daylight Savings Time Ends"},
    {22, "Nov11", "Veterans Day"},
    {22, "45Nov", "Thanksgiving"},
    {22, "Dec25", "Christmas"},
    {22, "Dec31", "New Year's Eve"},
};

const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int englishMonth(const QString &abbreviation)
{
    for (int m = 0; m < 12; ++m) {
        if (abbreviation.compare(QLatin1String(kMonths[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

BuiltInHoliday toHoliday(const Entry &e) { return {e.country, QString::fromLatin1(e.code), QString::fromUtf8(e.name)}; }

} // namespace

QStringList BuiltInHolidayCountries()
{
    QStringList names;
    for (const char *c : kCountries)
        names << QString::fromLatin1(c);
    return names;
}

int BuiltInHolidayCountry(const QString &name)
{
    for (int i = 0; i < kCountryCount; ++i) {
        if (name.trimmed().compare(QLatin1String(kCountries[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QList<BuiltInHoliday> BuiltInHolidays(int country)
{
    QList<BuiltInHoliday> list;
    for (const Entry &e : kEntries) {
        if (e.country == country)
            list << toHoliday(e);
    }
    return list;
}

QList<BuiltInHoliday> AllBuiltInHolidays()
{
    QList<BuiltInHoliday> list;
    for (const Entry &e : kEntries)
        list << toHoliday(e);
    return list;
}

QString OrdinalText(int n)
{
    const int lastTwo = n % 100;
    const char *suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

QString HolidayRuleText(const QString &code)
{
    if (code.size() != 5)
        return code;
    bool ok = false;
    if (code.at(0).isLetter()) {
        const int day = code.mid(3, 2).toInt(&ok);
        if (!ok || englishMonth(code.left(3)) == 0)
            return code;
        return code.left(3) + QLatin1Char(' ') + OrdinalText(day);
    }
    const int nth = code.mid(0, 1).toInt(&ok);
    if (!ok || nth < 1 || nth > 5)
        return code;
    const int weekday = code.mid(1, 1).toInt(&ok);
    if (!ok || weekday < 1 || weekday > 7 || englishMonth(code.mid(2, 3)) == 0)
        return code;
    const int qtWeekday = (weekday + 5) % 7 + 1; // 1 = Sunday -> Qt's 7
    return (nth == 5 ? QStringLiteral("Last") : OrdinalText(nth)) + QLatin1Char(' ') +
           QLocale().dayName(qtWeekday, QLocale::ShortFormat) + QStringLiteral(" in ") + code.mid(2, 3);
}

QString BuiltInHolidayLine(const BuiltInHoliday &holiday)
{
    return HolidayRuleText(holiday.code) + QLatin1Char('\t') + holiday.name;
}

} // namespace dv
