// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/port_run.h"

#include <chrono>
#include <streambuf>
#include <string_view>

#include "cli/failures.h"
#include "protocol/drive_link.h"

namespace qalt::cli {
namespace {

// Hands each whole line written to it to the board. A command's complaint starts with the program's
// name, whose place the port takes.
class BoardLines final : public std::streambuf {
 public:
  BoardLines(RunBoard& board, std::size_t port, OutputStream stream)
      : board_(board), port_(port), stream_(stream) {}
  // Catches a last line still held when the buffer goes away. After an explicit Flush the line is
  // empty and nothing is sent twice.
  ~BoardLines() override { Flush(); }
  BoardLines(const BoardLines&) = delete;
  BoardLines& operator=(const BoardLines&) = delete;

  // Hands over a last line that has no line end.
  void Flush() {
    if (!line_.empty()) Emit();
  }

 protected:
  // The buffer never sets up a put area, so each character written arrives here and is collected
  // until a line end. The line end itself is not passed on.
  int_type overflow(int_type c) override {
    // An end-of-file value carries no character; not_eof turns it into a result that doesn't count
    // as a failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::to_char_type(c) == '\n') {
      Emit();
    } else {
      line_ += traits_type::to_char_type(c);
    }
    return c;
  }

 private:
  void Emit() {
    constexpr std::string_view kProgramName = "qaltctl: ";
    std::string_view line = line_;
    // "qaltctl: no reply" reaches the board as "no reply". The name is removed only at the very
    // start of a line.
    if (line.substr(0, kProgramName.size()) == kProgramName)
      line.remove_prefix(kProgramName.size());
    board_.AddLine(port_, stream_, std::string(line));
    line_.clear();
  }

  RunBoard& board_;
  std::size_t port_;
  OutputStream stream_;
  std::string line_;
};

// Passes a command's progress on to the board. The caption is kept because Show brings only a
// position, while the board takes both each time. End does nothing, so the last position stays on
// the board.
class BoardProgress final : public ProgressSink {
 public:
  BoardProgress(RunBoard& board, std::size_t port) : board_(board), port_(port) {}

  void Begin(const std::string& caption) override {
    caption_ = caption;
    board_.SetProgress(port_, caption_, 0);
  }
  void Show(int position) override { board_.SetProgress(port_, caption_, position); }
  void End() override {}

 private:
  RunBoard& board_;
  std::size_t port_;
  std::string caption_;
};

}  // namespace

void RunOnePort(std::size_t index, const DriveCommand& command, RunBoard& board,
                const std::atomic<bool>& stop, JournalWriter& journal,
                std::chrono::milliseconds replyTimeout) {
  const auto began = std::chrono::steady_clock::now();
  BoardLines outLines(board, index, OutputStream::kOut);
  BoardLines errLines(board, index, OutputStream::kErr);
  std::ostream out(&outLines);
  std::ostream err(&errLines);
  BoardProgress progress(board, index);
  CommandIo io{out, err, progress, {}};
  ExitCode code = kExitSuccess;
  std::string result;
  try {
    // Lives inside the try block, so the session is destroyed before a failure is handled and
    // before the port is reported as finished.
    DriveConnection session(board.Port(index), &journal, replyTimeout);
    // Set before connecting, so that a stop requested early also holds back the exchanges of
    // Connect.
    session.Link().SetStopFlag(&stop);
    session.Connect();
    board.SetModel(index, session.Model());
    // A negative position means that there is no percentage yet; the check for a stopped run below
    // relies on this.
    board.SetProgress(index, "running", -1);
    code = command(session, io);
    // A command's own outcome wins, even over a non-zero code; otherwise success reads "ok" and
    // any other code is named by its number.
    result = !io.outcome.empty()    ? io.outcome
             : code == kExitSuccess ? "ok"
                                    : "exit code " + std::to_string(code);
  } catch (...) {
    // Everything is caught because this is the whole body of a thread: an exception leaving it
    // would end the program and every other port's run with it.
    const Failure failure = FailureOf(std::current_exception());
    err << failure.message << '\n';
    code = failure.code;
    result = FailureSummary(failure.kind);
    const int position = board.Position(index);
    // Only a stopped run tells how far it got, for instance " at 40 %", and only if progress was
    // ever shown.
    if (failure.kind == FailureKind::kStopped && position >= 0) {
      result += " at " + std::to_string(position) + " %";
    }
  }
  // Both buffers must be emptied before Finish: once every port is done, the showing thread leaves
  // its loop, and an unfinished last line has to be on the board by then.
  outLines.Flush();
  errLines.Flush();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
  board.Finish(index, result, code, took.count());
}

}  // namespace qalt::cli
