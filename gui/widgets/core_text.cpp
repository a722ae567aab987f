// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/core_text.h"

#include <QCoreApplication>
#include <QStringList>
#include <vector>

namespace qalt {

// Looks core texts up under one translation context, where a text without a translation comes back
// unchanged. A composed message goes through its arguments recursively, and an exception is passed
// on to the overload that suits its type.
QString CoreText(const CoreMessage& message) {
  if (message.IsVerbatim()) return CoreText(message.Pattern());
  std::vector<std::string> arguments;
  arguments.reserve(message.Arguments().size());
  for (const CoreMessage& argument : message.Arguments()) {
    arguments.push_back(CoreText(argument).toStdString());
  }
  // A pattern without a translation (one that only joins sentences) shows as written.
  const QString pattern = QCoreApplication::translate("CoreText", message.Pattern().c_str());
  // Filled only after the lookup, which needs the pattern with its placeholders still in it.
  return QString::fromStdString(FillPlaceholders(pattern.toStdString(), arguments));
}

QString CoreText(const std::string& message) {
  // Each paragraph is looked up alone, so one can be translated while its neighbour stays as
  // written.
  QStringList paragraphs = QString::fromStdString(message).split(QStringLiteral("\n\n"));
  for (QString& paragraph : paragraphs) {
    paragraph = QCoreApplication::translate("CoreText", paragraph.toUtf8().constData());
  }
  return paragraphs.join(QStringLiteral("\n\n"));
}

QString CoreText(std::string_view marked) {
  // The copy ends in a null character, which translate() needs and a string_view does not promise.
  return QCoreApplication::translate("CoreText", std::string(marked).c_str());
}

QString CoreText(const std::exception& error) {
  if (const auto* core = dynamic_cast<const CoreError*>(&error)) return CoreText(core->Message());
  return CoreText(std::string(error.what()));
}

}  // namespace qalt
