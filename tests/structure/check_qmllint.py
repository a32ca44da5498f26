#!/usr/bin/env python3
"""The shipped QML passes Qt's linter.

Usage: check_qmllint.py SOURCE_DIR BUILD_DIR [--qmllint PATH] [--jobs N] [--print-pending]

  SOURCE_DIR       the repository (its src/view is linted, the developer windows and test items included, since
                   the default build compiles them in)
  BUILD_DIR        a build folder whose program is built: its src/Parlovox module description is what the QML
                   files import
  --print-pending  print the files that have warnings today, in the form of qmllint-pending.txt, and fail

Fails on any warning outside qmllint-allowed.txt in a file that is not on qmllint-pending.txt, and on a file of
qmllint-pending.txt that has become clean or is gone, so that the pending list only shrinks: take a file off the
list once its warnings are mended.

qmllint-allowed.txt: one entry a line, "<file pattern> | <message pattern> | <why qmllint is wrong there>", where
the file pattern is a glob relative to src/view and the message pattern a regular expression searched in the
warning's text. Only for what the linter of this Qt gets wrong.
"""

import argparse
import concurrent.futures
import fnmatch
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def read_list(name):
    path = os.path.join(HERE, name)
    with open(path, encoding='utf-8') as handle:
        return [line.rstrip('\n') for line in handle if line.strip() and not line.startswith('#')]


def read_allowed():
    allowed = []
    for line in read_list('qmllint-allowed.txt'):
        parts = [part.strip() for part in line.split('|')]
        if len(parts) != 3 or not all(parts):
            sys.exit('qmllint-allowed.txt: "%s" is not "<file pattern> | <message pattern> | <reason>"' % line)
        allowed.append((parts[0], re.compile(parts[1])))
    return allowed


def lint(qmllint, build, view, relative):
    command = [qmllint, '-I', os.path.join(build, 'src'), '--json', '-']
    resource = os.path.join(build, 'src', '.rcc', 'qmake_Parlovox.qrc')
    if os.path.exists(resource):
        command += ['--resource', resource]
    result = subprocess.run(command + [os.path.join(view, relative)], capture_output=True, text=True)
    try:
        files = json.loads(result.stdout)['files']
    except (ValueError, KeyError):
        return relative, ['qmllint ended with %d and no report: %s' % (result.returncode, result.stderr.strip())]
    warnings = []
    for entry in files:
        for warning in entry.get('warnings', []):
            if warning.get('type') in ('warning', 'critical'):
                place = '%s:%s' % (warning.get('line', 0), warning.get('column', 0))
                warnings.append('%s: %s' % (place, warning.get('message', '')))
    return relative, warnings


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('source')
    parser.add_argument('build')
    parser.add_argument('--qmllint', default='/usr/lib/qt6/bin/qmllint')
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--print-pending', action='store_true')
    args = parser.parse_args()

    view = os.path.join(args.source, 'src', 'view')
    if not os.path.exists(os.path.join(args.build, 'src', 'Parlovox', 'qmldir')):
        sys.exit('%s/src/Parlovox/qmldir is missing: build the program first' % args.build)
    files = sorted(os.path.relpath(os.path.join(folder, name), view)
                   for folder, _, names in os.walk(view) for name in names if name.endswith('.qml'))
    allowed = read_allowed()
    pending = set(read_list('qmllint-pending.txt'))

    # One file a run: the linter of this Qt sometimes crashes when it is given several files at once.
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = dict(pool.map(lambda relative: lint(args.qmllint, args.build, view, relative), files))

    failures = []
    unclean = []
    for relative in files:
        left = [w for w in results[relative]
                if not any(fnmatch.fnmatch(relative, glob) and message.search(w) for glob, message in allowed)]
        if left:
            unclean.append(relative)
        if left and relative not in pending:
            failures += ['%s:%s' % (relative, warning) for warning in left]
        elif not left and relative in pending:
            failures.append('%s: clean now, take it off qmllint-pending.txt' % relative)
    failures += ['%s: on qmllint-pending.txt but not a QML file of src/view' % relative
                 for relative in sorted(pending - set(files))]

    if args.print_pending:
        print('\n'.join(unclean))
        return 1
    for failure in failures:
        print(failure)
    print('%d QML files linted, %d still pending, %d failures' % (len(files), len(pending), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
