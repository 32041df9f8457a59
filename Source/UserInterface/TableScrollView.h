// The scroll view a table's rows live in, as this edition has it.
#pragma once

#include "Source/UserInterface/ScrollView.h"
