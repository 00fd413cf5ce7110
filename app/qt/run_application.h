#pragma once

namespace zelvan {

class TForm1;
class TForm2;

// Starts the window and runs it until it is closed; always returns 0. Command-line arguments
// are ignored: only the program's own path is used.
int RunApplication(char* programPath);

}  // namespace zelvan

// The two forms while the application runs, null otherwise; owned by RunApplication.
extern zelvan::TForm1* Form1;
extern zelvan::TForm2* Form2;
