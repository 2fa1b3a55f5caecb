# The two commands a fresh Debian machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
CHECK_DIR := build/check-levels
PLAY_ARGS ?=
# Every program in bench/ (one per source file there).
BENCHMARKS := $(sort $(basename $(notdir $(wildcard bench/*.cpp))))

.PHONY: play test deps deps-test release test-build bench check-levels format clean

deps:
	scripts/install-deps

deps-test:
	scripts/install-deps --with-render-tests

release: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKREVOLT_TESTS=OFF -DKREVOLT_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target krevolt

# Runs the game in a window; with no display it plays the first levels headless and prints what happened.
play: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(RELEASE_DIR)/krevolt $(PLAY_ARGS); \
	else \
		echo "No display found: running the headless autoplay."; \
		$(RELEASE_DIR)/krevolt --headless --autoplay $(PLAY_ARGS); \
	fi

test-build: deps-test
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKREVOLT_SANITIZE=ON -DKREVOLT_WERROR=$(if $(CI),ON,OFF)
	cmake --build $(TEST_DIR) -j $(JOBS)

test: test-build
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DKREVOLT_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS) --target $(BENCHMARKS)
	for b in $(BENCHMARKS); do $(BENCH_DIR)/bench/$$b --summary || exit 1; done

# Searches throws that win every stage of the level catalogue and rewrites assets/levels/solutions.json
# (not part of CI; the tests only replay the stored throws). A debug build, as the tests are: the physics
# of an optimised build comes out differently, and its throws would not replay there.
check-levels: deps
	cmake -S . -B $(CHECK_DIR) -DCMAKE_BUILD_TYPE=Debug -DKREVOLT_TESTS=OFF -DKREVOLT_BENCH=OFF
	cmake --build $(CHECK_DIR) -j $(JOBS) --target krevolt-levels
	$(CHECK_DIR)/tools/levels/krevolt-levels check --catalogue assets/levels/catalogue.json

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
