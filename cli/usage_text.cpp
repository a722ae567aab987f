#include "cli/usage_text.h"

#include "cli/cli_options.h"
#include "cli/history_command.h"
#include "cli/monitor_command.h"

namespace qalt::cli {

std::string UsageText() {
  CliOptions unused;
  const OptionReader options = CliOptionReader(unused);
  return "Usage: qaltctl " + options.Synopsis() +
         " COMMAND [ARGUMENTS]\n"
         "\n"
         "Talks to a QALT/B servo drive over a serial line.\n"
         "\n"
         "Options:\n" +
         options.Help({.textColumn = 26, .width = 92}) +
         "\n"
         "Commands:\n"
         "  ports [--json]          list the serial ports the system reports, with what it\n"
         "                          says of each device; --json for scripts\n"
         "  probe                   connect as the program does; prints \"connected\"\n"
         "  read PnNNN...           print each parameter's value text, one \"PnNNN VVVV\" per "
         "line\n"
         "  write PnNNN VVVV        write a value text (four hexadecimal digits)\n"
         "  set PnNNN VALUE         check VALUE as the grid does (2000, -5, 1-7-1, 12-1) and\n"
         "                          write it; out of range exits 1\n"
         "  monitor " +
         MonitorSynopsis() +
         "\n"
         "                          poll a monitor page every 200 ms (or MS) and print a line\n"
         "                          per tick, until N ticks or Ctrl+C; a lost port or a drive\n"
         "                          that stops answering is reopened every second\n"
         "  show [FILE] [--sheet N] [--lang en|zh] [--format text|tsv]\n"
         "                          print sheets as the program shows them, with the values of\n"
         "                          a parameter file or, without FILE, read from the drive:\n"
         "                          every sheet of the drive model, or sheet N\n"
         "  save FILE               read the drive's 311 parameters into a parameter file (.qalt\n"
         "                          is appended unless FILE ends in it); {port} and {model} in\n"
         "                          FILE become the port and the drive's Pn000, every character\n"
         "                          other than a letter, a digit, - and _ replaced by _\n"
         "                          (/dev/ttyUSB0 gives _dev_ttyUSB0); on several ports FILE\n"
         "                          must hold {port}\n"
         "  load FILE               write a parameter file's values to the drive; the whole\n"
         "                          file is checked first, a refused write stops and exits 1\n"
         "  diff FILE               print \"PnNNN file=XXXX drive=YYYY\" for every parameter\n"
         "                          load would write whose value differs; exits 1 if any\n"
         "  diff FILE1 FILE2        the same comparison between two files, without a drive\n"
         "  diff ... --names [--lang en|zh]\n"
         "                          add each parameter's description and both values as its\n"
         "                          sheet shows them (-3000, 1-7-1) with the unit\n"
         "  history " +
         HistorySynopsis() +
         "\n"
         "                          print the journal of writes the program and qaltctl keep\n"
         "                          (time, port, parameter, before -> after, the drive's\n"
         "                          verdict, cause), oldest first, from TIME on (ISO 8601)\n"
         "\n"
         "Several drives: give --port once for each (or list them with --ports-from) and probe,\n"
         "read, write, set, save, load, diff and show run on all at once, one connection per\n"
         "port. On a terminal each port has a line that shows how far it got; otherwise every\n"
         "line is prefixed with its port. A summary table follows (port, model, result, time),\n"
         "or with --json a JSON object with each port's result and output. Ctrl+C stops every\n"
         "port after its exchange in flight and says what each had done. monitor takes one\n"
         "port; ports, history, show FILE and diff FILE1 FILE2 need none and ignore --port.\n"
         "\n"
         "Every write (write, set, load) is appended to the journal that the program keeps too,\n"
         "write-journal.jsonl in the data folder (~/.local/share/qalt on Linux); set and write\n"
         "say on standard error when the new value acts only after the drive restarts.\n"
         "\n"
         "Exit codes: 0 success; 1 refused by the drive, out of range, or differences found;\n"
         "2 usage error, or a file that cannot be read or written or is not a parameter file;\n"
         "3 port error, drive not responding, or a garbled reply from the drive; on several\n"
         "ports the most serious of all, and 130 when stopped with Ctrl+C.\n";
}

}  // namespace qalt::cli
