// The reference data of a fresh data directory (see setup_tables.h). Kept as
// plain tables so that an installation's data can be read and changed at a glance.
#include "tools/setup_tables.h"

#include <array>

namespace ridu2::setup {
namespace {

// Entry k is read by the reader that the dispatch table names for kind k.
constexpr std::array<ImportChoice, 53> kImportChoices = {{
    {1, "ADIF", "ADIF", "ADIF interchange file", "LOG.ADI"},
    {2, "TEXT", "Text", "12-column text file", "LOG.TXT"},
    {3, "CT TEXT", "CT", "CT text log listing", "LOG.TXT"},
    {4, "CT OLD", "CT", "CT data file, old layout", "LOG.BIN"},
    {5, "CT 8", "CT", "CT version 8 data file", "LOG.BIN"},
    {6, "CT 9", "CT", "CT version 9 data file", "LOG.BIN"},
    {7, "Q4KX", "Q4KX", "Q4KX contest text log", "LOG.TXT"},
    {8, "QM3KTL 1", "QM3KTL", "QM3KTL log, 78-byte recs", "LOG.DAT"},
    {9, "QM3KTL 2", "QM3KTL", "QM3KTL log, 93-byte recs", "LOG.DAT"},
    {10, "QM3KTL 3", "QM3KTL", "QM3KTL log, 126-byte recs", "LOG.DAT"},
    {11, "Q5RRX", "Q5RRX", "Q5RRX prefix contest log", "PREFWKD"},
    {12, "REC 107", "107-Byte Record", "Fixed 107-byte records", "LOG.DAT"},
    {13, "Q2HM", "Q2HM", "Q2HM suite-layout log", "LOGFILE.DAT"},
    {14, "QJ5SUZ 1", "QJ5SUZ", "QJ5SUZ log, marker items", "LOG.DAT"},
    {15, "QJ5SUZ 2", "QJ5SUZ", "QJ5SUZ log, length prefix", "LOG.DAT"},
    {16, "Q1MYD", "Q1MYD", "Q1MYD ten-metre contest", "LOG.DAT"},
    {17, "REC 57", "57-Byte Record", "Fixed 57-byte records", "LOG.DAT"},
    {18, "Q8YSV 1", "Q8YSV", "Q8YSV log, 263-byte recs", "LOG.DAT"},
    {19, "Q8YSV 2", "Q8YSV", "Q8YSV log, 278-byte recs", "LOG.DAT"},
    {20, "STREAM 91", "91-Byte Stream", "Header + 91-byte records", "LOG.DAT"},
    {21, "STREAM126", "126-Byte Stream", "Header + 126-byte records", "LOG.DAT"},
    {22, "STREAM180", "180-Byte Stream", "Header + 180-byte records", "LOG.DAT"},
    {23, "STREAM196", "196-Byte Stream", "Header + 196-byte records", "LOG.DAT"},
    {24, "Q4VY", "Q4VY", "Q4VY contest log listing", "LOG.TXT"},
    {25, "Q3WN 1", "Q3WN", "Q3WN log, 75-byte recs", "LOG.DAT"},
    {26, "Q3WN 2", "Q3WN", "Q3WN log, 99-byte recs", "LOG.DAT"},
    {27, "Q3WN 3", "Q3WN", "Q3WN log, 109-byte recs", "LOG.DAT"},
    {28, "Q3WN 4", "Q3WN", "Q3WN log, 137-byte recs", "LOG.DAT"},
    {29, "Q9BU", "Q9BU", "Q9BU labelled log listing", "LOG.TXT"},
    {30, "Q1XF DATA", "Q1XF", "Q1XF contest data file", "LOG.DAT"},
    {31, "Q1XF TEXT", "Q1XF", "Q1XF contest text log", "LOG.TXT"},
    {32, "Q6JM", "Q6JM", "Q6JM log table", "LOG.DAT"},
    {33, "REC 83", "83-Byte Record", "Fixed 83-byte records", "LOG.DAT"},
    {34, "DXBASE 1", "DXBASE", "DXBASE log, 94-byte recs", "LOG.DAT"},
    {35, "DXBASE 2", "DXBASE", "DXBASE log, 129-byte recs", "LOG.DAT"},
    {36, "DXLOG 119", "DXLOG", "DXLOG log, 119-byte recs", "LOG.DAT"},
    {37, "DXLOG 117", "DXLOG", "DXLOG log, 117-byte recs", "LOG.DAT"},
    {38, "EASYDX", "EASYDX", "EASYDX log file", "LOG.DAT"},
    {39, "SUPER", "SUPER", "SUPER contest log listing", "LOG.TXT"},
    {40, "Q2RWT", "Q2RWT", "Q2RWT log table", "LOG.DAT"},
    {41, "REC 128", "128-Byte Record", "Fixed 128-byte records", "LOG.DAT"},
    {42, "HAMW 1", "HAMW", "HAMW log table, version 1", "LOG.DAT"},
    {43, "HAMW 2", "HAMW", "HAMW log table, version 2", "LOG.DAT"},
    {44, "HYPER 1", "HYPER", "HYPER log, version 1", "LOG.DAT"},
    {45, "HYPER 2", "HYPER", "HYPER log, version 2", "LOG.DAT"},
    {46, "LOGEQF", "LOGEQF", "LOGEQF log file", "LOG.DAT"},
    {47, "LOGIC 3", "LOGIC", "LOGIC table, version 3", "LOG.DAT"},
    {48, "LOGIC 4", "LOGIC", "LOGIC table, version 4", "LOG.DAT"},
    {49, "TOPLOG", "TOPLOG", "TOPLOG log table", "LOG.DAT"},
    {50, "VELDRA205", "VELDRA", "VELDRA log, 205-byte recs", "LOG.DAT"},
    {51, "VELDRA272", "VELDRA", "VELDRA log, 272-byte recs", "LOG.DAT"},
    {52, "TURBO", "TURBO", "TURBO log listing", "LOG.TXT"},
    {53, "CABRILLO", "Cabrillo", "Cabrillo contest log", "CONTEST.LOG"},
}};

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
constexpr const char* kVermont[] = {"Addison", "Bennington", "Caledonia", "Chittenden", "Essex",
                                    "Franklin", "Grand Isle", "Lamoille", "Orange",    "Orleans",
                                    "Rutland", "Washington", "Windham",  "Windsor"};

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

std::span<const ImportChoice> importChoices() { return kImportChoices; }
std::span<const CodeName> provincesAndSections() { return kProvincesAndSections; }
std::span<const StateCounties> countyLists() { return kCountyLists; }
std::span<const char* const> logCodeDescriptions() { return kLogCodes; }

}  // namespace ridu2::setup
