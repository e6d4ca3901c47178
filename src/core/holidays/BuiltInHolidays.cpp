/*
 * Provides a built-in table of holidays for 23 countries and turns its rule codes into dates and
 * readable rule texts. Each entry is a country index, a rule code and a UTF-8 name. parse splits a
 * code into a Rule of one kind. builtInHolidayDate computes that rule's day in a year, using
 * easterSunday for Easter offsets and equinoxDay for the equinox codes, and holidayRuleText
 * describes the rule. Country lists are sorted by their dates in a given year, and rules that
 * computed() accepts can be expanded into the dates of coming years.
 */
#include "core/holidays/BuiltInHolidays.h"

#include "core/common/Clock.h"

#include <QLocale>

#include <algorithm>

namespace dv {

namespace {

// A country's position here is the number used in Entry::country, returned by
// builtInHolidayCountry and passed to builtInHolidays.
const char *const kCountries[] = {
    "Australia", "Austria",     "Belgium",     "Brazil",         "Canada - English", "Canada - French",
    "Denmark",   "Finland",     "France",      "Germany",        "Ireland",          "Italy",
    "Japan",     "Netherlands", "New Zealand", "Norway",         "Portugal",         "South Africa",
    "Spain",     "Sweden",      "Switzerland", "United Kingdom", "United States",
};
// Element count of kCountries, used by the index loop in builtInHolidayCountry.
constexpr int kCountryCount = int(sizeof kCountries / sizeof kCountries[0]);

struct Entry {
    // Index into kCountries.
    int country;
    // A rule code in one of the formats parse accepts, stored as Latin-1 text.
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
    {0, "E-2", "Good Friday"},
    {0, "E-1", "Easter Saturday"},
    {0, "E+1", "Easter Monday"},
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
    {1, "E+1", "Ostermontag"},
    {1, "E+39", "Christi Himmelfahrt"},
    {1, "E+50", "Pfingstmontag"},
    {1, "E+60", "Fronleichnam"},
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
    {2, "E+1", "Paasmaandag/Lundi de Pâques"},
    {2, "E+39", "O.L.H.-Hemelvaart/Ascension"},
    {2, "E+50", "Pinkstermaandag/Lundi de Pentecôte"},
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
    {3, "E-48", "Carnaval (segunda-feira)"},
    {3, "E-47", "Carnaval (terça-feira)"},
    {3, "E-2", "Sexta-feira Santa"},
    {3, "E+60", "Corpus Christi"},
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
    {4, "E-2", "Good Friday"},
    {4, "2<May25", "Victoria Day"},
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
    {5, "E-2", "Vendredi saint"},
    {5, "E+1", "Lundi de Pâques"},
    {5, "2<May25", "Journée nationale des patriotes"},
    // Denmark.
    {6, "Jan01", "Nytår"},
    {6, "May01", "1. Maj"},
    {6, "Jun05", "Grundlovsdag"},
    {6, "Dec25", "Juledag"},
    {6, "Dec26", "2. Juledag"},
    {6, "E-3", "Skærtorsdag"},
    {6, "E-2", "Langfredag"},
    {6, "E+0", "Påskedag"},
    {6, "E+1", "2. Påskedag"},
    {6, "E+39", "Kristi Himmelfartsdag"},
    {6, "E+49", "Pinsedag"},
    {6, "E+50", "2. Pinsedag"},
    // Finland.
    {7, "Jan01", "Uudenvuodenpäivä"},
    {7, "Jan06", "Loppiainen"},
    {7, "May01", "Vappu"},
    {7, "Dec06", "Itsenäisyyspäivä"},
    {7, "Dec24", "Jouluaato"},
    {7, "Dec25", "Joulupäivä"},
    {7, "Dec26", "2. joulupäivä"},
    {7, "E-2", "Pitkäperjantai"},
    {7, "E+0", "Pääsiäispäivä"},
    {7, "E+1", "2. pääsiäispäivä"},
    {7, "E+39", "Helatorstai"},
    {7, "E+49", "Helluntaipäivä"},
    {7, "6>Jun19", "Juhannusaatto"},
    {7, "7>Jun20", "Juhannuspäivä"},
    {7, "7>Oct31", "Pyhäinpäivä"},
    // France.
    {8, "Jan01", "Jour de l'An"},
    {8, "May01", "Fête du Travail"},
    {8, "May08", "Armistice 1945"},
    {8, "Jul14", "Fête Nationale"},
    {8, "Aug15", "Assomption"},
    {8, "Nov01", "Toussaint"},
    {8, "Nov11", "Armistice 1918"},
    {8, "Dec25", "Noël"},
    {8, "E+1", "Lundi de Pâques"},
    {8, "E+39", "Ascension"},
    {8, "E+50", "Lundi de Pentecôte"},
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
    {9, "E-2", "Karfreitag"},
    {9, "E+1", "Ostermontag"},
    {9, "E+39", "Christi Himmelfahrt"},
    {9, "E+50", "Pfingstmontag"},
    {9, "E+60", "Fronleichnam"},
    {9, "4<Nov23", "Buß- und Bettag"},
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
    {10, "E+1", "Easter Monday"},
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
    {11, "E+0", "Pasqua"},
    {11, "E+1", "Lunedì dell'Angelo"},
    // Japan.
    {12, "Jan01", "New Year's Day"},
    {12, "22Jan", "Coming of Age Day"},
    {12, "Feb11", "Commemoration of the Founding of the Nation"},
    {12, "Feb23", "The Emperor's Birthday"},
    {12, "EqMar", "Vernal Equinox Day"},
    {12, "Apr29", "Showa Day"},
    {12, "May03", "Constitution Day"},
    {12, "May04", "Greenery Day"},
    {12, "May05", "Children's Day"},
    {12, "32Jul", "Marine Day"},
    {12, "Aug11", "Mountain Day"},
    {12, "32Sep", "Respect for the Aged Day"},
    {12, "EqSep", "Autumnal Equinox Day"},
    {12, "22Oct", "Sports Day"},
    {12, "Nov23", "Labour Thanksgiving Day"},
    {12, "Nov03", "Culture Day"},
    // Netherlands.
    {13, "Jan01", "Nieuwjaar"},
    {13, "Apr27", "Koningsdag"},
    {13, "May05", "Bevrijdingsdag"},
    {13, "Dec25", "Kerstmis"},
    {13, "Dec26", "2de Kerstdag"},
    {13, "E-2", "Goede Vrijdag"},
    {13, "E+0", "1ste Paasdag"},
    {13, "E+1", "2de Paasdag"},
    {13, "E+39", "Hemelvaartsdag"},
    {13, "E+49", "1ste Pinksterdag"},
    {13, "E+50", "2de Pinksterdag"},
    // New Zealand.
    {14, "Jan01", "New Year's Day"},
    {14, "Feb06", "Waitangi Day"},
    {14, "Apr25", "ANZAC Day"},
    {14, "12Jun", "King's Birthday"},
    {14, "42Oct", "Labour Day"},
    {14, "Dec25", "Christmas"},
    {14, "Dec26", "Boxing Day"},
    {14, "E-2", "Good Friday"},
    {14, "E+1", "Easter Monday"},
    // Norway.
    {15, "Jan01", "Nyttårsdag"},
    {15, "May01", "1. mai"},
    {15, "May17", "17. mai"},
    {15, "Dec25", "Juledag"},
    {15, "Dec26", "2. Juledag"},
    {15, "E-3", "Skjærtorsdag"},
    {15, "E-2", "Langfredag"},
    {15, "E+0", "1. påskedag"},
    {15, "E+1", "2. påskedag"},
    {15, "E+39", "Kristi himmelfartsdag"},
    {15, "E+49", "1. pinsedag"},
    {15, "E+50", "2. pinsedag"},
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
    {16, "E-2", "Sexta-feira Santa"},
    {16, "E+0", "Páscoa"},
    {16, "E+60", "Corpo de Deus"},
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
    {17, "E-2", "Good Friday"},
    {17, "E+1", "Family Day"},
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
    {18, "E-3", "Jueves Santo"},
    {18, "E-2", "Viernes Santo"},
    {18, "E+1", "Lunes de Pascua"},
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
    {19, "E-2", "Långfredagen"},
    {19, "E+0", "Påskdagen"},
    {19, "E+1", "Annandag påsk"},
    {19, "E+39", "Kristi himmelsfärdsdag"},
    {19, "E+49", "Pingstdagen"},
    {19, "6>Jun19", "Midsommarafton"},
    {19, "7>Jun20", "Midsommardagen"},
    {19, "7>Oct31", "Alla helgons dag"},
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
    {20, "E-2", "Vendredi saint/Karfreitag/Venerdì santo"},
    {20, "E+1", "Lundi de Pâques/Ostermontag/Lunedì di Pasqua"},
    {20, "E+39", "Ascension/Auffahrt/Ascensione"},
    {20, "E+50", "Lundi de Pentecôte/Pfingstmontag/Lunedì di Pentecoste"},
    {20, "E+60", "Fête-Dieu/Fronleichnam/Corpus Domini"},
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
    {21, "E-2", "Good Friday"},
    {21, "E+1", "Easter Monday"},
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
    {22, "E+0", "Easter Sunday"},
};

// English month abbreviations: englishMonth matches against them, and rule texts use them whatever
// the locale.
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Returns 1 to 12 for a case-insensitive match, or 0 for anything else, which parse treats as
// invalid.
int englishMonth(const QString &abbreviation)
{
    for (int m = 0; m < 12; ++m) {
        if (abbreviation.compare(QLatin1String(kMonths[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

// The code is decoded as Latin-1 and the name as UTF-8, matching how the table stores them.
BuiltInHoliday toHoliday(const Entry &e) { return {e.country, QString::fromLatin1(e.code), QString::fromUtf8(e.name)}; }

// Qt's weekday (1 = Monday .. 7) of a rule's weekday (1 = Sunday .. 7).
int qtWeekday(int weekday) { return (weekday + 5) % 7 + 1; }

// A rule code taken apart. Kinds: a specific day (month, day), the nth or
// last weekday of a month (nth, weekday, month), days from Easter (offset),
// a weekday before a date, a weekday on or after a date.
struct Rule {
    // Invalid is the default. parse sets another kind only after every part of the code has
    // checked out, so an unrecognised code stays Invalid even with some fields filled.
    enum Kind { Invalid, Specific, Floating, Easter, Before, OnOrAfter, Equinox } kind = Invalid;
    // Only the fields of the chosen kind are meaningful. weekday runs from 1 = Sunday to 7 =
    // Saturday and goes through qtWeekday before any comparison with a QDate.
    int month = 0, day = 0, nth = 0, weekday = 0, offset = 0;
};

// Tries code shapes in order: the two equinox codes, then E followed by a sign and an offset, then
// seven-character weekday-relative codes, then five-character codes. Equinox comes first because
// EqMar and EqSep are also five characters starting with a letter, and the specific-day branch
// would reject them since "EqM" is no month.
Rule parse(const QString &code)
{
    Rule r;
    bool ok = false;
    if (code == QLatin1String("EqMar") || code == QLatin1String("EqSep")) {
        r.kind = Rule::Equinox;
        r.month = code == QLatin1String("EqMar") ? 3 : 9;
        return r;
    }
    if (code.size() >= 3 && code.at(0) == QLatin1Char('E') &&
        (code.at(1) == QLatin1Char('+') || code.at(1) == QLatin1Char('-'))) {
        // toInt accepts the leading sign, so "E-2" gives -2 and "E+39" gives 39. Offsets outside
        // -99 to 99 leave the rule Invalid.
        r.offset = code.mid(1).toInt(&ok);
        if (ok && r.offset > -100 && r.offset < 100)
            r.kind = Rule::Easter;
        return r;
    }
    // Format W<MonDD or W>MonDD. For example, "6>Jun19" gives weekday 6, which qtWeekday maps to
    // Friday, relative to 19 June.
    if (code.size() == 7 && (code.at(1) == QLatin1Char('<') || code.at(1) == QLatin1Char('>'))) {
        r.weekday = code.mid(0, 1).toInt(&ok);
        if (!ok || r.weekday < 1 || r.weekday > 7)
            return r;
        // The three letters after the sign are the month and the last two characters are the day.
        r.month = englishMonth(code.mid(2, 3));
        r.day = code.mid(5, 2).toInt(&ok);
        // The day is checked against a leap year's month length, so a February day up to 29
        // passes.
        if (ok && r.month > 0 && QDate(2000, r.month, 1).daysInMonth() >= r.day && r.day >= 1)
            r.kind = code.at(1) == QLatin1Char('<') ? Rule::Before : Rule::OnOrAfter;
        return r;
    }
    // Every remaining format is exactly five characters; any other length stays Invalid.
    if (code.size() != 5)
        return r;
    // Format MonDD, a fixed day: "Dec25" gives month 12, day 25.
    if (code.at(0).isLetter()) {
        r.month = englishMonth(code.left(3));
        r.day = code.mid(3, 2).toInt(&ok);
        if (ok && r.month > 0 && r.day >= 1 && r.day <= 31)
            r.kind = Rule::Specific;
        return r;
    }
    // Format NWMon: nth is 1 to 4, or 5 for the last, then a weekday from 1 to 7, then a month.
    // "45Nov" is the fourth weekday 5, which maps to Thursday, in November.
    r.nth = code.mid(0, 1).toInt(&ok);
    if (!ok || r.nth < 1 || r.nth > 5)
        return r;
    r.weekday = code.mid(1, 1).toInt(&ok);
    if (!ok || r.weekday < 1 || r.weekday > 7)
        return r;
    r.month = englishMonth(code.mid(2, 3));
    if (r.month > 0)
        r.kind = Rule::Floating;
    return r;
}

// The name comes from the current locale, so rule texts pair localized day names with English
// month abbreviations.
QString shortDayName(int weekday) { return QLocale().dayName(qtWeekday(weekday), QLocale::ShortFormat); }

// For example, month 12 and day 25 give "Dec 25th".
QString monthDayText(int month, int day)
{
    return QLatin1String(kMonths[month - 1]) + QLatin1Char(' ') + ordinalText(day);
}

} // namespace

// True for Easter offsets, weekday-relative rules and equinoxes. Fixed days, nth-weekday rules and
// invalid codes give false, so builtInHolidayDates returns nothing for them.
bool BuiltInHoliday::computed() const
{
    const Rule::Kind kind = parse(code).kind;
    return kind == Rule::Easter || kind == Rule::Before || kind == Rule::OnOrAfter || kind == Rule::Equinox;
}

QDate equinoxDay(int year, int month)
{
    // The day of the March or September equinox in Japan Standard Time, by
    // the approximation published for 1980 to 2099.
    if (year < 1980 || year > 2099 || (month != 3 && month != 9))
        return {};
    const int n = year - 1980;
    const double base = month == 3 ? 20.8431 : 23.2488;
    // Example for 2026: n = 46, int(20.8431 + 0.242194 × 46) = int(31.98) = 31, and subtracting 46
    // / 4 = 11 gives the 20th of March.
    return QDate(year, month, int(base + 0.242194 * n) - n / 4);
}

QDate easterSunday(int year)
{
    // The anonymous Gregorian computus (Meeus, Jones and Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Example for 2026: a = 12, h = 12, l = 2 and m = 0, so month = 128 / 31 = 4 and day = 128 %
    // 31 + 1 = 5, the 5th of April.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QDate builtInHolidayDate(const QString &code, int year)
{
    const Rule r = parse(code);
    switch (r.kind) {
    case Rule::Invalid:
        break;
    case Rule::Specific:
        return QDate(year, r.month, r.day);
    case Rule::Floating: {
        // nth 5 means the last such weekday, so the walk goes back from the month's last day.
        // "52May" finds the last Monday in May this way.
        if (r.nth == 5) {
            QDate d(year, r.month, QDate(year, r.month, 1).daysInMonth());
            while (d.dayOfWeek() != qtWeekday(r.weekday))
                d = d.addDays(-1);
            return d;
        }
        // Otherwise it finds the first such weekday from the 1st and adds whole weeks. For "45Nov"
        // with 1 November a Sunday, the first Thursday is the 5th, and adding 21 days gives the
        // 26th.
        QDate d(year, r.month, 1);
        while (d.dayOfWeek() != qtWeekday(r.weekday))
            d = d.addDays(1);
        return d.addDays(7 * (r.nth - 1));
    }
    case Rule::Easter:
        // Negative offsets reach back before Easter Sunday, so "E-48" is 48 days earlier.
        return easterSunday(year).addDays(r.offset);
    case Rule::Equinox:
        // Gives an invalid date outside the formula's years, which builtInHolidayDates then skips.
        return equinoxDay(year, r.month);
    case Rule::Before: {
        // Strictly before: the walk starts the day before, so a date that is itself the weekday is
        // skipped. For "2<May25" with the 25th a Monday, the walk starts on Sunday the 24th and
        // stops on Monday the 18th.
        QDate d = QDate(year, r.month, r.day).addDays(-1);
        while (d.dayOfWeek() != qtWeekday(r.weekday))
            d = d.addDays(-1);
        return d;
    }
    case Rule::OnOrAfter: {
        // On or after: the date itself counts. "6>Jun19" with the 19th a Friday returns the 19th;
        // otherwise the result is up to six days later.
        QDate d(year, r.month, r.day);
        while (d.dayOfWeek() != qtWeekday(r.weekday))
            d = d.addDays(1);
        return d;
    }
    }
    // Reached only for Invalid codes, giving an invalid date.
    return {};
}

QList<QDate> builtInHolidayDates(const BuiltInHoliday &holiday, const QDate &from)
{
    QList<QDate> dates;
    // Only rules that computed() accepts are expanded; other rules and an invalid start give an
    // empty list.
    if (!holiday.computed() || !from.isValid())
        return dates;
    // Years without a day (the equinoxes past 2099) end the list early.
    for (int year = from.year(); dates.size() < kComputedHolidayYears && year <= from.year() + kComputedHolidayYears;
         ++year) {
        const QDate d = builtInHolidayDate(holiday.code, year);
        // A date earlier than from in the first year is dropped. The loop allows one more year
        // than the count, so the list can still reach kComputedHolidayYears dates.
        if (d.isValid() && d >= from)
            dates << d;
    }
    return dates;
}

QString builtInHolidayNote(const BuiltInHoliday &holiday, const QDate &from)
{
    const QList<QDate> dates = builtInHolidayDates(holiday, from);
    if (dates.isEmpty())
        return {};
    // Shows the first and last years of the expanded dates; a rule with no dates gets no note.
    return QStringLiteral("one-time, %1 to %2").arg(dates.first().year()).arg(dates.last().year());
}

QStringList builtInHolidayCountries()
{
    QStringList names;
    // Same order as kCountries, so a list index is a country number.
    for (const char *c : kCountries)
        names << QString::fromLatin1(c);
    return names;
}

int builtInHolidayCountry(const QString &name)
{
    for (int i = 0; i < kCountryCount; ++i) {
        // The name is trimmed and compared without regard to case; the function returns -1 when no
        // country matches.
        if (name.trimmed().compare(QLatin1String(kCountries[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QList<BuiltInHoliday> builtInHolidays(int country, int year)
{
    QList<BuiltInHoliday> list;
    for (const Entry &e : kEntries) {
        if (e.country == country)
            list << toHoliday(e);
    }
    // Sorted by each rule's date in the given year. stable_sort keeps table order for rules
    // falling on the same day. Each comparison parses both codes again.
    std::stable_sort(list.begin(), list.end(), [year](const BuiltInHoliday &a, const BuiltInHoliday &b) {
        return builtInHolidayDate(a.code, year) < builtInHolidayDate(b.code, year);
    });
    return list;
}

// Sorts by the clock's current year.
QList<BuiltInHoliday> builtInHolidays(int country) { return builtInHolidays(country, Clock::today().year()); }

// Every entry of every country, in table order and unsorted.
QList<BuiltInHoliday> allBuiltInHolidays()
{
    QList<BuiltInHoliday> list;
    for (const Entry &e : kEntries)
        list << toHoliday(e);
    return list;
}

QString ordinalText(int n)
{
    // Last two digits 11 to 13 take "th", as in 11th, 12th and 113th. Otherwise the last digit
    // decides: 21st, 22nd, 23rd, 24th.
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

QString holidayRuleText(const QString &code)
{
    const Rule r = parse(code);
    switch (r.kind) {
    case Rule::Invalid:
        break;
    case Rule::Specific:
        return monthDayText(r.month, r.day);
    case Rule::Floating:
        // For example, "45Nov" reads "4th Thu in Nov" and "52May" reads "Last Mon in May", with
        // the day name taken from the locale.
        return (r.nth == 5 ? QStringLiteral("Last") : ordinalText(r.nth)) + QLatin1Char(' ') + shortDayName(r.weekday) +
               QStringLiteral(" in ") + QLatin1String(kMonths[r.month - 1]);
    case Rule::Easter:
        if (r.offset == 0)
            return QStringLiteral("Easter Sunday");
        // For example, -2 gives "2 days before Easter" and 1 gives "1 day after Easter".
        return QStringLiteral("%1 %2 %3 Easter")
            .arg(std::abs(r.offset))
            .arg(std::abs(r.offset) == 1 ? QStringLiteral("day") : QStringLiteral("days"),
                 r.offset < 0 ? QStringLiteral("before") : QStringLiteral("after"));
    case Rule::Equinox:
        // For example, "EqSep" reads "Equinox in Sep".
        return QStringLiteral("Equinox in ") + QLatin1String(kMonths[r.month - 1]);
    case Rule::Before:
        // For example, "4<Nov23" reads "Wed before Nov 23rd" in an English locale.
        return shortDayName(r.weekday) + QStringLiteral(" before ") + monthDayText(r.month, r.day);
    case Rule::OnOrAfter: {
        // The seven days the weekday can fall on.
        const QDate first(2001, r.month, r.day); // not a leap year: 1 March stays after 28 February
        // The last of the seven days. "7>Oct31" spans Oct 31st to Nov 6th, so the end shows its
        // month. "6>Jun19" ends in June and reads "Fri between Jun 19th and 25th".
        const QDate last = first.addDays(6);
        return shortDayName(r.weekday) + QStringLiteral(" between ") + monthDayText(r.month, r.day) +
               QStringLiteral(" and ") +
               (last.month() == r.month ? ordinalText(last.day()) : monthDayText(last.month(), last.day()));
    }
    }
    // An unparsable code is shown as it stands.
    return code;
}

QString builtInHolidayLine(const BuiltInHoliday &holiday)
{
    // The rule text and the name, separated by a tab.
    return holidayRuleText(holiday.code) + QLatin1Char('\t') + holiday.name;
}

QString builtInHolidayLine(const BuiltInHoliday &holiday, const QDate &from)
{
    const QString note = builtInHolidayNote(holiday, from);
    // The note adds a third tab-separated column only for rules that expand into dates.
    return note.isEmpty() ? builtInHolidayLine(holiday) : builtInHolidayLine(holiday) + QLatin1Char('\t') + note;
}

} // namespace dv
