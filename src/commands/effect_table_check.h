#pragma once
// The effects' table's own check: what the compiler cannot see in a table of
// rows (names used twice, a field or log slot naming a value nobody owns, a
// routine taking a value in another type than it is kept in).  The tests run
// it over the program's table and over tables broken on purpose.

#include <span>
#include <string>
#include <vector>

#include "commands/effect_table.h"

// What is wrong with a table of effects, one text per problem; empty when
// the table is sound: every number from 0 once and in order, no row without a
// name, menu place, routine or log line, no name, menu item, shortcut, menu
// place or named value used twice, every value a field, a check box, a log
// slot or the routine names is one the store has, and the routine takes each
// value in the type the store keeps it in.
std::vector<std::string> CheckEffectTable(std::span<const EffectRow> rows);
