# The two commands a newcomer types: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD := build

.PHONY: deps configure build play test test-shuffled bench asan format clean web web-serve

deps:
	@bash tools/install-deps.sh

$(BUILD)/build.ninja:
	cmake --preset default

configure: $(BUILD)/build.ninja

build: configure
	cmake --build --preset default -j $(JOBS)

play: deps build
	./$(BUILD)/src/grumbo $(ARGS)

# A window test that fails once on a machine busy with the others gets a second run of its own; a real fault
# fails both, and every other test runs once. The tests that passed only on their second run are named at the
# end.
test: deps build
	xvfb-run -a -s "-screen 0 1280x1400x24" bash tools/run-tests.sh $(BUILD) $(JOBS)

# Each test binary once more in a random order, to catch a test that leans on one run before it; gtest prints
# the seed, and --gtest_random_seed=N replays that order.
test-shuffled: build
	@cd $(BUILD)/tests && for t in test_*; do [ -x "$$t" ] || continue; \
	  xvfb-run -a -s "-screen 0 1280x1400x24" ./$$t --gtest_shuffle --gtest_brief=1 || exit 1; done

bench: deps build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The tests that run the game's binary (test_e2e, the windows among them) check memory errors only: the GL
# driver's leaks cannot be told apart once it is unloaded, and the exact unwinding that leak reports need
# deadlocks against its JIT. The GL trace test preloads apitrace's wrapper ahead of the sanitizer's runtime;
# the wrapper takes only GL calls, so the runtime's check of the library order is off in this pass.
WINDOW_TESTS := ^test_e2e$$
# Undefined behaviour fails the test that meets it, as a memory error does.
asan: export UBSAN_OPTIONS := halt_on_error=1:print_stacktrace=1
asan: deps
	cmake --preset asan && cmake --build --preset asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp xvfb-run -a -s "-screen 0 1280x1400x24" ctest --output-on-failure -j $(JOBS) --timeout 900 -LE '$(WINDOW_TESTS)'
	cd build-asan && ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 xvfb-run -a -s "-screen 0 1280x1400x24" ctest --output-on-failure -j $(JOBS) --timeout 900 -L '$(WINDOW_TESTS)'

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# The game in a browser: build-web/grumbo.html, its libraries built once into ~/.cache/grumbo/web-deps.
web: deps
	@bash tools/install-web-deps.sh
	@JOBS=$(JOBS) bash tools/web/build.sh

WEB_PORT ?= 8000
WEB_HOST ?= 127.0.0.1
web-serve: web
	python3 tools/web/serve.py --host $(WEB_HOST) --port $(WEB_PORT) build-web

clean:
	rm -rf $(BUILD) build-asan build-web build-release
