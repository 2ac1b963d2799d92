"""Table test of scripts/check-layers over small fixture trees.

Each case writes a tree (a layer map and a few files under src/), runs the check on
it and compares the faults it prints, by "<file>:<line>: <from> -> <to>" or by a
distinctive part, and its exit status.
"""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-layers')

MAP = """
layer bottom: base base/db
layer middle: lib lib/sub
layer shell: app
peers features: mod/*
layer composition: top
plain: base lib lib/sub
c-headers openssl/: base
windows-never-include: base/db/
"""

# Files every case starts from: one header per folder.
BASE = {
    'src/base/Base.h': '#pragma once\n',
    'src/base/db/Conn.h': '#pragma once\n',
    'src/lib/Lib.h': '#pragma once\n#include "base/Base.h"\n',
    'src/lib/sub/Sub.h': '#pragma once\n',
    'src/app/App.h': '#pragma once\n#include "lib/Lib.h"\n',
    'src/mod/a/TFuncoesA.h': '#pragma once\n#include "app/App.h"\n',
    'src/mod/a/TFCadastroA.h': '#pragma once\n',
    'src/mod/b/TFuncoesB.h': '#pragma once\n',
    'src/top/main.cpp': '#include "mod/a/TFuncoesA.h"\n#include "mod/b/TFuncoesB.h"\n',
}

CMAKE_BASE = {
    'src/base/CMakeLists.txt': 'add_library(base STATIC Base.cpp)\n',
    'src/base/db/CMakeLists.txt': 'add_library(base_db STATIC Conn.cpp)\n',
    'src/lib/CMakeLists.txt': 'add_library(lib STATIC Lib.cpp)\ntarget_link_libraries(lib PUBLIC base)\n',
    'src/app/CMakeLists.txt': 'add_library(app STATIC App.cpp)\ntarget_link_libraries(app PUBLIC lib Qt6::Widgets)\n',
    'src/top/CMakeLists.txt': 'add_executable(programa main.cpp)\ntarget_link_libraries(programa PRIVATE app mod_a mod_b)\n',
    'src/mod/a/CMakeLists.txt': 'add_library(mod_a STATIC A.cpp)\ntarget_link_libraries(mod_a PUBLIC app mod_b)\n',
    'src/mod/b/CMakeLists.txt': 'add_library(mod_b STATIC B.cpp)\n',
}

# (name, files added or replaced, expected fault texts (empty: passes), exit status
#  [, the map's composition line for this case])
CASES = [
    ('a tree that keeps the map passes', {}, [], 0),
    ('an include from a lower folder into a higher one',
     {'src/base/Base.cpp': '#include "base/Base.h"\n\n#include "lib/Lib.h"\n'},
     ['src/base/Base.cpp:3: base -> lib: upward include of "lib/Lib.h"'], 1),
    ('an upward link',
     {'src/base/CMakeLists.txt': 'add_library(base STATIC Base.cpp)\ntarget_link_libraries(base\n  PUBLIC\n  lib)\n'},
     ['src/base/CMakeLists.txt:4: base -> lib: upward link to lib'], 1),
    ('two folders of one layer never use each other',
     {'src/lib/Lib.cpp': '#include "lib/sub/Sub.h"\n'},
     ['src/lib/Lib.cpp:1: lib -> lib/sub: include of "lib/sub/Sub.h" between two folders of layer "middle"'], 1),
    ('two feature modules that include each other',
     {'src/mod/b/B.cpp': '// back\n#include "mod/a/TFuncoesA.h"\n',
      'src/mod/a/A.cpp': '#include "mod/b/TFuncoesB.h"\n'},
     ['src/mod/a/A.cpp:1: mod/a -> mod/b: mod/a and mod/b use each other (back at src/mod/b/B.cpp:2)'], 1),
    ('a feature module includes another one\'s window',
     {'src/mod/b/B.cpp': '#include "mod/a/TFCadastroA.h"\n'},
     ['src/mod/b/B.cpp:1: mod/b -> mod/a: include of "mod/a/TFCadastroA.h" of another module\'s window',
      'mod/a and mod/b use each other'], 1),
    ('a file with a form of its name beside it is a window too',
     {'src/mod/a/Painel.h': '#pragma once\n', 'src/mod/a/Painel.ui': '<ui/>\n',
      'src/mod/b/B.cpp': '#include "mod/a/Painel.h"\n'},
     ['src/mod/b/B.cpp:1: mod/b -> mod/a: include of "mod/a/Painel.h" of another module\'s window'], 1),
    ('the application base never names a feature module; the composition does',
     {'src/app/App.cpp': '#include "mod/b/TFuncoesB.h"\n'},
     ['src/app/App.cpp:1: app -> mod/b: upward include'], 1),
    ('a folder on no layer',
     {'src/novo/X.h': '#pragma once\n'},
     ['src/novo/X.h: novo: the folder is on no layer of the layer map'], 1),
    ('plain code includes Qt',
     {'src/lib/Lib.cpp': '#include <QString>\n'},
     ['src/lib/Lib.cpp:1: lib: plain code includes the Qt header <QString>'], 1),
    ('plain code uses code built on Qt',
     {'src/lib/Lib.cpp': '#include "app/App.h"\n'},
     ['src/lib/Lib.cpp:1: lib -> app: plain lib uses app, which is built on Qt'], 1),
    ('plain code links Qt',
     {'src/lib/CMakeLists.txt': 'add_library(lib STATIC Lib.cpp)\ntarget_link_libraries(lib PUBLIC Qt6::Core)\n'},
     ['src/lib/CMakeLists.txt:2: lib: plain code links Qt6::Core'], 1),
    ('a C library header outside its folders',
     {'src/lib/Lib.cpp': '#include <openssl/evp.h>\n', 'src/base/Base.cpp': '#include <openssl/evp.h>\n'},
     ['src/lib/Lib.cpp:1: lib: <openssl/evp.h> is included only by base'], 1),
    ('a window that runs SQL or reaches the database layer',
     {'src/mod/a/TFCadastroA.cpp': textwrap.dedent("""\
        #include "mod/a/TFCadastroA.h"
        #include "base/db/Conn.h"
        void f() { Executar("select nome from cidade"); }
        """)},
     ['src/mod/a/TFCadastroA.cpp:2: mod/a: a window includes "base/db/Conn.h"',
      'src/mod/a/TFCadastroA.cpp:3: mod/a: a window holds SQL text'], 1),
    ('a window that builds a query',
     {'src/mod/a/TFCadastroA.cpp': 'void f() {\n  ds::Query q(conexao);\n  q.SetSQL(texto);\n}\n'},
     ['src/mod/a/TFCadastroA.cpp:2: mod/a: a window builds a query',
      'src/mod/a/TFCadastroA.cpp:3: mod/a: a window builds a query'], 1),
    ('a file on a layer of its own inside a lower folder makes the two folders use each other',
     {'src/app/main.cpp': '#include "mod/a/TFuncoesA.h"\n'},
     ['src/app/main.cpp:1: app -> mod/a: the folders app and mod/a use each other'], 1,
     'layer composition: top app/main.cpp\n'),
    ('plain code with the same words is no window',
     {'src/mod/a/TFuncoesA.cpp': 'void f() { Executar("select nome from cidade"); }\n'}, [], 0),
]


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


def run(root, layer_map=MAP):
    write(root, {'scripts/layers.map': layer_map})
    r = subprocess.run([sys.executable, CHECK, '--root', root], capture_output=True, text=True, timeout=60)
    return r.returncode, r.stdout.splitlines(), r.stderr


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected, status, *composition in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write(root, {**BASE, **CMAKE_BASE, **files})
                layer_map = MAP.replace('layer composition: top\n', composition[0]) if composition else MAP
                code, lines, err = run(root, layer_map)
                for text in expected:
                    self.assertTrue(any(text in line for line in lines), f'{text!r} not in {lines}')
                if not expected:
                    self.assertEqual(lines, [])
                self.assertEqual(code, status, err)

    def test_each_fault_names_file_line_and_both_folders(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, {**BASE, **CMAKE_BASE, 'src/app/App.cpp': '\n\n#include "mod/b/TFuncoesB.h"\n'})
            code, lines, _ = run(root)
            self.assertEqual(code, 1)
            self.assertEqual(len(lines), 1, lines)
            self.assertTrue(lines[0].startswith('src/app/App.cpp:3: app -> mod/b: upward include'), lines[0])
            self.assertIn('"shell"', lines[0])
            self.assertIn('"features"', lines[0])

    def test_a_map_it_cannot_read_stops_with_status_2(self):
        for bad in ('layer: base\n', 'layer one: base\nlayer two: base\n', 'sideways x: base\n'):
            with self.subTest(bad), tempfile.TemporaryDirectory() as root:
                write(root, {**BASE, **CMAKE_BASE})
                code, _, err = run(root, bad)
                self.assertEqual(code, 2, err)
                self.assertIn('layers.map', err)


if __name__ == '__main__':
    unittest.main()
