// The Korean catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Produces the Korean text record as a compile-time constant. Every view starts out empty, the
// assignments point them at literals, and the finished record goes to kKorean, where all_filled
// stops the build if one was forgotten. Korean word order differs from the other languages, yet
// the {} slots must still appear in the order in which the values are supplied, so sentences are
// built around that order. Particles that depend on the inserted word are written in both forms.
constexpr Messages korean() {
    Messages m{};
    m.invalid_test_type = "잘못된 테스트 유형 '{}'. 사용: cpu, gpu 또는 both";
    // The cooling names from stock to other are input values and stay in English. Translating them
    // would tell the user to type words that the message itself does not list as values elsewhere
    // in the catalogs.
    m.invalid_cooling_type =
        "잘못된 쿨링 유형 '{}'. 사용: stock, air, aio, custom_loop, passive 또는 other";
    m.detecting_hardware = "하드웨어 감지 중...";
    m.laptop_detected = "노트북 감지됨";
    m.unknown = "알 수 없음";
    m.not_available = "사용할 수 없음";
    m.test_question = "무엇을 테스트하시겠습니까?";
    m.test_cpu_only = "CPU만";
    m.test_gpu_only = "GPU만";
    m.test_cpu_gpu = "CPU + GPU (권장)";
    m.test_choice_prompt = "번호를 입력하세요 (1/2/3/4)";
    m.duration_question = "스트레스 테스트를 얼마나 실행할까요?";
    // Korean puts the purpose first, so this half holds the reason and the next one the
    // recommendation with its 120 seconds. The European catalogs have the number in the first
    // half, so a change of that number has to be made in a different field here.
    m.duration_advice_1 = "쿨링 시스템이 완전히 작동하여 실제와 같은 지속 온도를 보여 줄 수 있도록";
    m.duration_advice_2 = "최소 120초를 권장합니다.";
    m.duration_60 = " 60초  (빠른)";
    m.duration_120 = "120초  (권장)";
    m.duration_180 = "180초  (정밀)";
    m.duration_300 = "300초  (확장)";
    m.duration_custom = "사용자 지정";
    m.duration_choice_prompt = "번호를 입력하세요 (1-5)";
    m.duration_seconds_prompt = "시간을 초 단위로 입력하세요:";
    m.duration_minimum = "최소 시간은 30초입니다. 30초로 설정합니다.";
    m.laptop_model_question = "노트북 모델이 무엇입니까? (선택 사항)";
    m.laptop_model_examples = "예: ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "노트북 모델 (건너뛰려면 Enter):";
    m.cooling_question = "어떤 종류의 CPU 쿨링을 사용하십니까?";
    m.cooling_stock = "기본 쿨러";
    m.cooling_air = "애프터마켓 공랭 쿨러";
    m.cooling_aio = "AIO 수랭 쿨러";
    m.cooling_custom_loop = "커스텀 수랭 루프";
    m.cooling_passive = "패시브 / 팬리스";
    m.cooling_other = "기타";
    m.cooling_skip = "건너뛰기";
    m.cooling_choice_prompt = "번호를 입력하세요 (1-6), 건너뛰려면 Enter:";
    m.cooler_model_question = "쿨러 모델이 무엇입니까? (선택 사항)";
    m.cooler_model_examples = "예: Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "쿨러 모델 (건너뛰려면 Enter):";
    m.ambient_question = "실내 온도는 몇 도입니까? (선택 사항)";
    m.ambient_hint = "°C 단위의 숫자를 입력하거나 화씨는 'f'를 붙이세요 (예: 22, 72f)";
    m.ambient_prompt = "실내 온도 (건너뛰려면 Enter):";
    m.ambient_parse_failed = "온도를 해석할 수 없어 건너뜁니다.";
    m.phase_idle = "유휴";
    m.phase_load = "부하";
    m.stress_running = "{} 스트레스 테스트 {}초 실행 중...";
    m.stress_stop_hint = "일찍 중지하려면 Ctrl+C를 누르세요.";
    // The noun comes before the count and the counter word follows the slot. With 16 threads it
    // reads "CPU 스트레스 스레드 16 개 실행".
    m.cpu_threads_spawned = "CPU 스트레스 스레드 {} 개 실행";
    m.gpu_stress_starting = "GPU 스트레스 시작 (WebGPU 컴퓨팅: {})";
    m.gpu_unavailable_fallback = "WebGPU 사용 불가 ({}), CPU 기반 FP 스트레스 사용";
    m.stress_complete = "완료!";
    m.summary_title = "결과 요약";
    m.summary_cpu_idle = "CPU 유휴:";
    m.summary_cpu_load = "CPU 부하:";
    m.summary_gpu_idle = "GPU 유휴:";
    m.summary_gpu_load = "GPU 부하:";
    m.summary_cpu_max_usage = "CPU 최대 사용률:";
    m.summary_gpu_max_usage = "GPU 최대 사용률:";
    m.summary_cooling = "쿨링:";
    m.summary_laptop = "노트북:";
    m.summary_cooler = "쿨러:";
    m.summary_ambient = "실내 온도:";
    m.cooling_name_stock = "기본 쿨러";
    m.cooling_name_air = "애프터마켓 공랭";
    m.cooling_name_aio = "AIO 수랭";
    m.cooling_name_custom_loop = "커스텀 루프";
    m.cooling_name_passive = "패시브 / 팬리스";
    m.cooling_name_other = "기타";
    m.submitting = "결과 제출 중...";
    m.submitted = "제출 완료! 보기:";
    m.production_unreachable = "프로덕션 API에 연결할 수 없어 localhost를 시도합니다...";
    m.submitted_local = "로컬 서버에 제출 완료! 보기:";
    m.submit_failed = "제출 실패:";
    m.not_saved_online = "결과는 위에 표시되었지만 온라인에 저장되지 않았습니다.";
    m.skipped_no_submit = "제출을 건너뜁니다 (--no-submit 플래그).";
    m.submission_rejected = "제출 거부됨:";
    m.done = "완료되었습니다!";
    m.window_closing = "30초 후 창이 닫힙니다. 지금 종료하려면 Ctrl+C를 누르세요.";
    m.closing_in = "{}초 후 닫기...";
    m.goodbye = "안녕히 가세요!";
    m.opening_browser = "브라우저에서 결과를 여는 중...";
    m.test_debug_mode = "디버그 모드 (진단만, 30초)";
    // The text begins with a line break and an indent of two spaces, which set the banner apart
    // from what was printed before it.
    m.debug_banner = "\n  ==================== 디버그 모드 ====================";
    m.debug_not_saved = "결과는 메인 데이터베이스에 저장되지 않습니다.";
    m.debug_troubleshooting = "  문제 해결 전용 진단 실행입니다.";
    m.debug_nvidia_smi_found = "nvidia-smi: 찾음";
    m.debug_nvidia_smi_missing = "nvidia-smi: 찾을 수 없음 (NVIDIA GPU 온도를 읽을 수 없음)";
    m.debug_method_failed = "실패/사용 불가";
    m.debug_stress_starting = "30초 진단 스트레스 테스트 시작 중...";
    m.debug_results_title = "진단 결과 (메인 데이터베이스에 저장되지 않음)";
    m.debug_log_submitting = "디버그 로그 제출 중...";
    m.debug_log_available = "디버그 로그 보기:";
    m.debug_log_failed = "디버그 로그 제출 실패:";
    // Korean uses a point as the decimal mark, unlike the Spanish, French and Portuguese catalogs.
    // The example 22.5 in ambient_not_readable agrees with it.
    m.decimal_separator = ".";
    // The subject particle is 이 after a final consonant and 가 after a vowel. The inserted name is
    // unknown here, so both are written as 이(가). The same holds for 은(는), 을(를) and (으)로 in the
    // texts below; picking one form would be wrong for some values.
    m.tool_timed_out = "{}이(가) 제때 응답하지 않아 이번 실행에서는 더 이상 호출하지 않습니다.";
    m.debug_log_skipped = "디버그 로그 제출을 건너뜁니다 (--no-submit 플래그).";
    m.answer_not_a_choice = "'{}'은(는) 선택지에 없습니다. 번호나 이름을 입력하세요.";
    m.answer_default_used = "사용할 수 있는 답이 없어 기본값을 사용합니다.";
    // The rejected input comes first, then the lower and upper bound joined by a tilde. Bounds of
    // 30 and 600 would read "30~600초".
    m.duration_out_of_range = "'{}'은(는) {}~{}초 사이의 시간이 아닙니다.";
    m.ambient_not_readable = "'{}'은(는) 온도가 아닙니다. 예: 22, 22.5, 22°C, 72F";
    m.ambient_out_of_range = "{}°C는 허용 범위 {}~{}°C를 벗어납니다.";
    m.lang_unknown = "알 수 없는 언어 '{}', 영어를 사용합니다.";
    m.stress_stopped = "조기 중지됨.";
    // Both numbers carry their own unit, and the slash stands for "out of". Elapsed time goes
    // first: 45 of 120 seconds reads "조기 중지됨: 45초 / 120초."
    m.summary_stopped_early = "조기 중지됨: {}초 / {}초.";
    m.result_kept = "결과가 보관된 위치: {}";
    m.resend_hint = "나중에 다음 명령으로 보내세요: {}";
    m.result_not_kept = "결과를 보관할 수 없습니다: {}";
    m.resend_nothing = "보낼 보관된 결과가 없습니다.";
    m.resend_sent = "{} 전송됨. 보기:";
    m.resend_failed = "{}을(를) 보낼 수 없어 계속 보관합니다:";
    m.resend_refused = "{}이(가) 거부되어 삭제됩니다:";
    m.open_link_yourself = "결과를 보려면 위 링크를 브라우저에서 여세요.";
    m.power_needs_root =
        "CPU 전력은 기록되지 않습니다: 이 커널은 root만 RAPL 에너지 카운터를 읽을 수 있습니다. "
        "기록하려면 calorimon을 root로 실행하세요 (sudo calorimon).";
    m.summary_cpu_plateau = "CPU 안정 온도:";
    m.summary_gpu_plateau = "GPU 안정 온도:";
    m.summary_steady = "정상 상태:";
    m.steady_reached = "도달";
    m.steady_not_reached = "도달하지 못함";
    m.steady_more_time = "도달하지 못함, 약 {}초 더 필요할 것으로 보임 (추정)";
    m.summary_cpu_estimate = "CPU 안정 온도 (추정):";
    m.steady_in_about = "약 {}분 후 안정";
    // Minutes first, then the remaining seconds. A settling time of 200 seconds would be passed as
    // 3 and 20 and read "3분 20초 후 안정."
    m.summary_steady_after = "{}분 {}초 후 안정.";
    m.summary_still_rising = "{}분이 끝날 때까지 계속 오름.";
    m.summary_resistance_estimate = "열저항 (추정):";
    m.summary_cpu_power = "CPU 전력:";
    m.summary_gpu_power = "GPU 전력:";
    m.summary_resistance = "열저항:";
    m.summary_peak_clock = "CPU 최대 클럭:";
    m.summary_cpu_throttle = "CPU 스로틀링 횟수:";
    m.summary_gpu_throttle = "GPU 열 스로틀링:";
    m.summary_fan = "팬 (최대):";
    m.preview_heading = "전송될 문서, {}바이트 (읽기 쉽게 정렬해 표시; 실제로는 공백 없이 전송):";
    m.preview_question = "이 문서를 보낼까요? [y/N]:";
    // The Latin y is listed beside 예 and 네, so the question can be answered without switching the
    // keyboard to Hangul. It is also the letter offered in [y/N], so it has to stay in the list.
    m.preview_yes_words = "y,예,네";
    m.preview_not_sent = "아무것도 보내지 않았습니다.";
    // The page goes in the first slot and the deletion token in the second. Both are plain text,
    // so swapped values would compile and only show up on screen.
    m.delete_hint = "삭제하려면 {} 페이지를 열고 이 삭제 토큰을 입력하세요: {}";
    m.redirect_not_sent = "서비스가 {}(으)로 리디렉션하여 응답했습니다: 보내지 않음";
    return m;
}

}  // namespace

constexpr Messages kKorean = korean();
// A field counts as written once it holds at least one character. The test says nothing about the
// meaning of the text or its slots.
static_assert(all_filled(kKorean), "every Korean text is written");

}  // namespace calorimon
