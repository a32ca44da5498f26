#!/usr/bin/env python3
"""The start order list from a callgrind profile: our binaries' functions only, with the symbols their sections are
named after when callgrind names another one at the same address, or a thunk into them; and the compiled QML
documents' data by the symbols the compiler gives it."""
import importlib.machinery
import importlib.util
import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts/start-order"
loader = importlib.machinery.SourceFileLoader("start_order", str(SCRIPT))
start_order = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(start_order)

# A constructor (C1 and C2 at one address), a virtual function reached through a this-adjusting thunk, and one
# function nothing calls.
SOURCE = """
struct A { virtual ~A(); virtual int a(); int x = 0; };
struct B { virtual ~B(); virtual int b(); };
struct C : A, B { C(); int b() override; };
A::~A() {} int A::a() { return 1; } B::~B() {} int B::b() { return 2; }
C::C() { x = 3; }
int C::b() { return x; }
int unused() { return 4; }
"""


class StartOrderTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.folder = Path(self.work.name)
        (self.folder / "c.cpp").write_text(SOURCE)
        self.library = self.folder / "libparlovox.so.0"
        subprocess.run(["c++", "-O2", "-fPIC", "-shared", "-o", self.library, self.folder / "c.cpp"], check=True)

    def tearDown(self):
        self.work.cleanup()

    def profile(self, text):
        dump = self.folder / "callgrind.out.1"
        dump.write_text(text)
        return start_order.run_functions(dump)

    def test_takes_the_functions_of_our_binaries_only(self):
        functions = self.profile(f"ob=/usr/lib/libQt6Core.so.6\nfn=_ZN7QObjectC1Ev\nob={self.library}\n"
                                 "fn=_ZN1CC1Ev\ncfn=_ZN1A1aEv\nfn=_ZN1A1aEv\nob=/lib/libc.so.6\nfn=malloc\n")
        self.assertEqual(functions, {str(self.library): {"_ZN1CC1Ev", "_ZN1A1aEv"}})

    def test_adds_the_section_names_of_aliases_and_thunks(self):
        names = start_order.with_aliases(str(self.library), {"_ZN1CC1Ev", "_ZThn8_N1C1bEv"})
        self.assertTrue({"_ZN1CC1Ev", "_ZN1CC2Ev", "_ZThn8_N1C1bEv", "_ZN1C1bEv"} <= names, names)
        self.assertNotIn("_Z6unusedv", names)

    def test_names_a_documents_data_as_the_compiler_does(self):
        (self.folder / "d.cpp").write_text("namespace QmlCacheGeneratedCode {"
                                           " namespace _qt_qml_Parlovox_view_Main_qml {"
                                           " extern const unsigned char qmlData[] = {1}; } }")
        subprocess.run(["c++", "-c", "-o", self.folder / "d.o", self.folder / "d.cpp"], check=True)
        symbols = subprocess.run(["nm", self.folder / "d.o"], capture_output=True, text=True, check=True).stdout
        line = "QmlCacheGeneratedCode::_qt_qml_Parlovox_view_Main_qml::qmlData in section .rodata of /x/quilbex7"
        self.assertIn(start_order.document_symbol(line), symbols.split())
        self.assertIsNone(start_order.document_symbol("main in section .text of /x/quilbex7"))


if __name__ == "__main__":
    unittest.main()
