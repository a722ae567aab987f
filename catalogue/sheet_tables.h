// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "catalogue/catalogue_row.h"

namespace qalt {

// The rows of each sheet in display order, as data. Sheet 8 is made by rule elsewhere.
std::span<const CatalogueRow> Sheet0Rows();
std::span<const CatalogueRow> Sheet1Rows();
std::span<const CatalogueRow> Sheet2Rows();
std::span<const CatalogueRow> Sheet3Rows();
std::span<const CatalogueRow> Sheet4Rows();
std::span<const CatalogueRow> Sheet5Rows();
std::span<const CatalogueRow> Sheet6Rows();
std::span<const CatalogueRow> Sheet7Rows();
std::span<const CatalogueRow> Sheet9Rows();

}  // namespace qalt
