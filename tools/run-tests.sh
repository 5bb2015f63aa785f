#!/usr/bin/env bash
# The whole suite in a build folder: every test once, then one more run of its own for a window test (label
# test_e2e) that failed, since a machine busy with the other tests can starve a window's frames. A real fault
# fails both runs; any other test that fails, fails the suite. The tests that passed only on their second run
# are named at the end of every run, so that a flaky test is seen and mended.
# Usage: run-tests.sh BUILD_FOLDER JOBS
set -u
cd "$1"
jobs=$2
failedLog=Testing/Temporary/LastTestsFailed.log

names() { [ -f "$failedLog" ] && cut -d: -f2- "$failedLog" | sort; }

ctest --output-on-failure -j "$jobs" --timeout 600
first=$?
failed=$( [ "$first" -ne 0 ] && names)
windows=$(ctest -N -L '^test_e2e$' | sed -n 's/^ *Test *#[0-9]*: //p' | sort)
retried=$(comm -12 <(echo "$failed") <(echo "$windows") | sed '/^$/d')
others=$(comm -23 <(echo "$failed") <(echo "$windows") | sed '/^$/d')
stillFailing=""
if [ -n "$retried" ]; then
    echo "second run of the window tests that failed:"
    ctest --output-on-failure -j "$jobs" --timeout 600 --rerun-failed -L '^test_e2e$' || stillFailing=$(names)
fi
passedOnRetry=$(comm -23 <(echo "$retried") <(echo "$stillFailing") | sed '/^$/d')
echo
if [ -n "$passedOnRetry" ]; then
    echo "tests that passed only on their second run (flaky, to be mended):"
    echo "$passedOnRetry" | sed 's/^/  /'
else
    echo "no test passed only on its second run"
fi
if [ -n "$others" ] || [ -n "$stillFailing" ] || { [ "$first" -ne 0 ] && [ -z "$failed" ]; }; then
    echo "failed:"
    printf '%s\n' "$others" "$stillFailing" | sed '/^$/d; s/^/  /'
    exit 1
fi
