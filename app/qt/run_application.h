#pragma once

namespace zelvan {

class TForm1;
class TForm2;

// Starts the window and runs it until it is closed; always returns 0. A lone path among the
// arguments is opened and analysed at once; Qt's own options are not read.
int RunApplication(int argc, char** argv);

}  // namespace zelvan

// The two forms while the application runs, null otherwise; owned by RunApplication.
extern zelvan::TForm1* Form1;
extern zelvan::TForm2* Form2;
