#pragma once

namespace wm {

// The program's fixed places on the web. HTTPS throughout: the page is read by
// the version check and the download is run, so neither should come over a
// channel that anyone on the way can rewrite.
inline constexpr char ProgramPageUrl[] = "https://warmelio.pl/warmelio";
inline constexpr char AuthorMail[] = "autor@warmelio.pl";
inline constexpr char DownloadUrl[] = "https://warmelio.pl/files/Warmelio.exe";

} // namespace wm
