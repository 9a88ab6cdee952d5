/*
 * Supplies the ten camouflage patterns as constant rows, each tying a string id to its Persian and
 * English name; no drawing happens here.
 */
#include "meta/data/meta_data.h"

namespace zk {

const std::array<PatternDef, 10> MetaData::PATTERNS{{
    {"solid", {"ساده", "Plain"}},
    {"digital", {"دیجیتال", "Digital"}},
    {"woodland", {"جنگلی", "Woodland"}},
    {"urban", {"شهری", "Urban"}},
    {"night", {"شب", "Night"}},
    {"navy", {"سرمه‌ای", "Navy"}},
    {"tiger", {"ببری", "Tiger stripe"}},
    {"splinter", {"ترکشی", "Splinter"}},
    {"hex", {"شش‌ضلعی", "Hex"}},
    {"carbon", {"کربن", "Carbon"}},
}};

}  // namespace zk
