#pragma once
// The help window: the help text under a header of credits, with two links.
#include "win/Form.h"

class TForm2 : public win::Form {
protected:
    win::FormSpec Spec() const override;
    void BuildControls() override;
};

extern TForm2* Form2;
