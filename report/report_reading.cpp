// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_reading.h"

#include <set>
#include <vector>

#include "catalogue/drive_model.h"
#include "editing/sheet_refresh.h"
#include "protocol/drive_link.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/sheet_layout.h"
#include "values/value_store.h"

namespace qalt {
namespace {

// Reads every slot of the sheet but those in `alreadyRead`, which this read took first.
void ReadSheet(DriveLink& link, ValueStore& store, int sheet,
               const std::set<std::uint16_t>& alreadyRead) {
  if (!HoldsValues(sheet)) return;
  for (int index = 0; index < kSheetLayouts[sheet].slotCount; ++index) {
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    if (alreadyRead.count(number) != 0) continue;
    store.StoreDriveText(number, link.ReadParameter(number), SignedReading::Keep);
  }
  try {
    ApplyMaxSpeedLimits(store, static_cast<std::uint16_t>(sheet));
  } catch (const ConversionError&) {
    // A garbled Pn904 sets no limits; the report shows that text where Pn904 has a row.
  }
}

}  // namespace

std::uint16_t ReadReportValues(DriveLink& link, ValueStore& store,
                               const std::function<void(int position)>& progress) {
  const std::uint16_t model = IdentifyDriveModel(link, store);
  store.StoreDriveText(kSoftwareVersionParameter, link.ReadParameter(kSoftwareVersionParameter),
                       SignedReading::Keep);
  store.StoreDriveText(kMaxSpeedParameter, link.ReadParameter(kMaxSpeedParameter),
                       SignedReading::Keep);
  // Read once each: the sheets Pn0xx and Pn9xx hold them too.
  std::set<std::uint16_t> alreadyRead = {kSoftwareVersionParameter, kMaxSpeedParameter};
  if (!kShowAllSheets) alreadyRead.insert(kModelParameter);  // the model was told from it
  const std::vector<int> sheets = SheetsOfModel(model);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    ReadSheet(link, store, sheets[i], alreadyRead);
    if (progress) progress(static_cast<int>(100 * (i + 1) / sheets.size()));
  }
  return model;
}

}  // namespace qalt
