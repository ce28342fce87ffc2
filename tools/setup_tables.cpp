// The reference data of a fresh data directory (see setup_tables.h). Kept as
// plain tables so that an installation's data can be read and changed at a glance.
#include "tools/setup_tables.h"

namespace ridu2::setup {
namespace {

// Names fit the 20-character QTH field that a section becomes.
constexpr CodeName kProvincesAndSections[] = {
    // Canadian provinces and territories.
    {"AB", "Alberta"},
    {"BC", "British Columbia"},
    {"MB", "Manitoba"},
    {"NB", "New Brunswick"},
    {"NL", "Nfld and Labrador"},
    {"NS", "Nova Scotia"},
    {"NT", "NW Territories"},
    {"NU", "Nunavut"},
    {"ON", "Ontario"},
    {"PE", "Prince Edward Island"},
    {"QC", "Quebec"},
    {"SK", "Saskatchewan"},
    {"YT", "Yukon"},
    // Contest sections (US, then Canadian) beyond the state and province codes.
    {"EMA", "Eastern Mass."},
    {"WMA", "Western Mass."},
    {"ENY", "Eastern New York"},
    {"NLI", "NYC-Long Island"},
    {"NNJ", "Northern New Jersey"},
    {"NNY", "Northern New York"},
    {"SNJ", "Southern New Jersey"},
    {"WNY", "Western New York"},
    {"EPA", "Eastern Pennsylvania"},
    {"MDC", "Maryland-DC"},
    {"WPA", "Western Pennsylvania"},
    {"NFL", "Northern Florida"},
    {"SFL", "Southern Florida"},
    {"WCF", "West Central Florida"},
    {"PR", "Puerto Rico"},
    {"VI", "Virgin Islands"},
    {"NTX", "North Texas"},
    {"STX", "South Texas"},
    {"WTX", "West Texas"},
    {"EB", "East Bay"},
    {"LAX", "Los Angeles"},
    {"ORG", "Orange"},
    {"SB", "Santa Barbara"},
    {"SCV", "Santa Clara Valley"},
    {"SDG", "San Diego"},
    {"SF", "San Francisco"},
    {"SJV", "San Joaquin Valley"},
    {"SV", "Sacramento Valley"},
    {"PAC", "Pacific"},
    {"EWA", "Eastern Washington"},
    {"WWA", "Western Washington"},
    {"MAR", "Maritime"},
    {"ONE", "Ontario East"},
    {"ONN", "Ontario North"},
    {"ONS", "Ontario South"},
    {"GTA", "Greater Toronto Area"},
    {"TER", "Territories"},
};

// The array length comes from the initializer, 58 names here, and the span built from it in
// kCountyLists takes the same length, so a county can be added or removed without changing a
// count. Keep the comma between names: two adjacent literals without one still compile but merge,
// so "Yolo" "Yuba" would become the single entry "YoloYuba" and leave 57. Names are alphabetical,
// read row by row, and leave out the word "County".
constexpr const char* kCalifornia[] = {
    "Alameda",        "Alpine",          "Amador",        "Butte",         "Calaveras",
    "Colusa",         "Contra Costa",    "Del Norte",     "El Dorado",     "Fresno",
    "Glenn",          "Humboldt",        "Imperial",      "Inyo",          "Kern",
    "Kings",          "Lake",            "Lassen",        "Los Angeles",   "Madera",
    "Marin",          "Mariposa",        "Mendocino",     "Merced",        "Modoc",
    "Mono",           "Monterey",        "Napa",          "Nevada",        "Orange",
    "Placer",         "Plumas",          "Riverside",     "Sacramento",    "San Benito",
    "San Bernardino", "San Diego",       "San Francisco", "San Joaquin",   "San Luis Obispo",
    "San Mateo",      "Santa Barbara",   "Santa Clara",   "Santa Cruz",    "Shasta",
    "Sierra",         "Siskiyou",        "Solano",        "Sonoma",        "Stanislaus",
    "Sutter",         "Tehama",          "Trinity",       "Tulare",        "Tuolumne",
    "Ventura",        "Yolo",            "Yuba",
};
// Middlesex and Windham come up again under Massachusetts and Vermont, so a county name identifies
// a county only together with its state.
constexpr const char* kConnecticut[] = {"Fairfield", "Hartford",   "Litchfield", "Middlesex",
                                        "New Haven", "New London", "Tolland",    "Windham"};
constexpr const char* kDelaware[] = {"Kent", "New Castle", "Sussex"};
constexpr const char* kHawaii[] = {"Hawaii", "Honolulu", "Kalawao", "Kauai", "Maui"};
constexpr const char* kMassachusetts[] = {"Barnstable", "Berkshire", "Bristol",  "Dukes",     "Essex",
                                          "Franklin",   "Hampden",   "Hampshire", "Middlesex", "Nantucket",
                                          "Norfolk",    "Plymouth",  "Suffolk",  "Worcester"};
constexpr const char* kMaine[] = {"Androscoggin", "Aroostook", "Cumberland",  "Franklin",  "Hancock", "Kennebec",
                                  "Knox",         "Lincoln",   "Oxford",      "Penobscot", "Piscataquis",
                                  "Sagadahoc",    "Somerset",  "Waldo",       "Washington", "York"};
constexpr const char* kNewHampshire[] = {"Belknap",  "Carroll",      "Cheshire",  "Coos",      "Grafton",
                                         "Hillsborough", "Merrimack", "Rockingham", "Strafford", "Sullivan"};
constexpr const char* kRhodeIsland[] = {"Bristol", "Kent", "Newport", "Providence", "Washington"};
// Washington is listed here, in Maine and in Rhode Island; the repeats are separate counties and
// must not be merged.
constexpr const char* kVermont[] = {"Addison", "Bennington", "Caledonia", "Chittenden", "Essex",
                                    "Franklin", "Grand Isle", "Lamoille", "Orange",    "Orleans",
                                    "Rutland", "Washington", "Windham",  "Windsor"};

// Joins each state code to its county array. The entries hold spans, a pointer and a length, not
// copies of the names, so the arrays above must keep static storage and be defined before this
// table. Rows are in order of state code, and a new state needs both its own array and a row here,
// since an array without a row is never reached through countyLists().
const StateCounties kCountyLists[] = {
    {"CA", kCalifornia},    {"CT", kConnecticut},   {"DE", kDelaware}, {"HI", kHawaii},  {"MA", kMassachusetts},
    {"ME", kMaine},         {"NH", kNewHampshire},  {"RI", kRhodeIsland}, {"VT", kVermont},
};

// Three-digit codes of the log record: award and QSL categories.
constexpr const char* kLogCodes[] = {
    "DXCC award contact",     "Worked All States contact", "Worked All Continents",  "Worked All Zones contact",
    "Islands on the air",     "County hunter contact",     "Contest contact",        "DXpedition contact",
    "QSL via the bureau",     "QSL sent direct",           "QSL via QSL manager",    "Electronic QSL",
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and the caller frees nothing.
// The first 13 entries are the provinces and territories. Several names, such as "Prince Edward
// Island", already use all 20 characters of the QTH field, so a longer name would not fit.
std::span<const CodeName> provincesAndSections() { return kProvincesAndSections; }
// A state is found by comparing its code with the entries, not by position: the nine rows cover
// only some states, and a code that matches none has no county list.
std::span<const StateCounties> countyLists() { return kCountyLists; }
// Position is the code: entry 0, "DXCC award contact", is code 1, and entry 8, "QSL via the
// bureau", is code 9. Append new descriptions at the end, because inserting or reordering one
// changes the meaning of every code after it. Codes run from 1 to the span's size, now 12; code 0
// has no entry, and k - 1 must not be used as an index for it.
std::span<const char* const> logCodeDescriptions() { return kLogCodes; }

}  // namespace ridu2::setup
