// The Russian catalog.
#include "cli/i18n/catalog_fields.h"
#include "cli/i18n/catalog_records.h"

namespace calorimon {
namespace {

// Fills the record during compilation. `m{}` starts each text as an empty view, so a key left out
// here stays empty, and the static_assert after the function is there to turn that into a build
// error. The views point at string literals, which last for the whole run, so returning `m` by
// value leaves nothing dangling.
constexpr Messages russian() {
    Messages m{};
    m.invalid_test_type = "Недопустимый тип теста '{}'. Используйте: cpu, gpu или both";
    // The accepted values (cpu, gpu, both) stay in Latin letters because they are what the user
    // has to type; only the words around them are translated. The same goes for the cooling types
    // below.
    m.invalid_cooling_type =
        "Недопустимый тип охлаждения '{}'. Используйте: stock, air, aio, custom_loop, passive или "
        "other";
    m.detecting_hardware = "Определение оборудования...";
    m.laptop_detected = "Обнаружен ноутбук";
    m.unknown = "Неизвестно";
    m.not_available = "Недоступно";
    m.test_question = "Что вы хотите протестировать?";
    m.test_cpu_only = "Только CPU";
    m.test_gpu_only = "Только GPU";
    m.test_cpu_gpu = "CPU + GPU (рекомендуется)";
    // The four numbers are the three tests above plus the debug mode, whose text `test_debug_mode`
    // is assigned much further down.
    m.test_choice_prompt = "Введите номер (1/2/3/4)";
    m.duration_question = "Сколько должен длиться стресс-тест?";
    // One sentence split over two keys: this half ends in the middle of a clause and
    // `duration_advice_2` finishes it, so the two must be edited together and shown in this order.
    m.duration_advice_1 = "Рекомендуем не менее 120 секунд, чтобы системы охлаждения успели";
    m.duration_advice_2 =
        "выйти на полную мощность и показать реалистичные установившиеся температуры.";
    // The leading space pads 60 to three columns, so the number lines up with 120, 180 and 300
    // below.
    m.duration_60 = " 60 секунд  (быстрый)";
    m.duration_120 = "120 секунд  (рекомендуемый)";
    m.duration_180 = "180 секунд  (тщательный)";
    m.duration_300 = "300 секунд  (расширенный)";
    m.duration_custom = "Пользовательский";
    m.duration_choice_prompt = "Введите номер (1-5)";
    m.duration_seconds_prompt = "Введите длительность в секундах:";
    // The 30 seconds are written into the text, twice, and not passed in, so a change of the
    // minimum has to be made here too. `duration_out_of_range` takes its limits through
    // placeholders instead.
    m.duration_minimum = "Минимальная длительность — 30 секунд, используется 30с.";
    m.laptop_model_question = "Какая у вас модель ноутбука? (необязательно)";
    m.laptop_model_examples = "например, ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro";
    m.laptop_model_prompt = "Модель ноутбука (Enter — пропустить):";
    m.cooling_question = "Какой тип охлаждения CPU вы используете?";
    m.cooling_stock = "Стоковый кулер";
    m.cooling_air = "Башенный кулер";
    m.cooling_aio = "Жидкостное охлаждение AIO";
    m.cooling_custom_loop = "Кастомный водяной контур";
    m.cooling_passive = "Пассивное / Без вентиляторов";
    m.cooling_other = "Другое";
    m.cooling_skip = "Пропустить";
    m.cooling_choice_prompt = "Введите номер (1-6) или нажмите Enter, чтобы пропустить:";
    m.cooler_model_question = "Какая у вас модель кулера? (необязательно)";
    m.cooler_model_examples = "например, Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4";
    m.cooler_model_prompt = "Модель кулера (Enter — пропустить):";
    m.ambient_question = "Какая температура воздуха в комнате? (необязательно)";
    // The suffix 'f' is Latin, as the user must type it. Both examples are about the same room: 72
    // °F is (72 - 32) * 5 / 9, or roughly 22 °C.
    m.ambient_hint =
        "Введите число в °C или добавьте 'f' для градусов Фаренгейта (например, 22, 72f)";
    m.ambient_prompt = "Температура в комнате (Enter — пропустить):";
    m.ambient_parse_failed = "Не удалось распознать температуру, пропускаем.";
    m.phase_idle = "Простой";
    m.phase_load = "Нагрузка";
    // The placeholders are identical and carry no index, so their order is part of the contract
    // with the caller: first what is tested, then the seconds. A translation that swapped them
    // would show the values in the wrong places.
    m.stress_running = "Запуск стресс-теста {} на {}с...";
    m.stress_stop_hint = "Нажмите Ctrl+C, чтобы остановить досрочно.";
    m.cpu_threads_spawned = "Запущено {} потоков стресс-теста CPU";
    m.gpu_stress_starting = "Запуск стресса GPU (WebGPU на {})";
    m.gpu_unavailable_fallback = "WebGPU недоступен ({}), используется FP-стресс на CPU";
    m.stress_complete = "Завершено!";
    m.summary_title = "СВОДКА РЕЗУЛЬТАТОВ";
    m.summary_cpu_idle = "CPU в простое:";
    m.summary_cpu_load = "CPU под нагрузкой:";
    m.summary_gpu_idle = "GPU в простое:";
    m.summary_gpu_load = "GPU под нагрузкой:";
    m.summary_cpu_max_usage = "Макс. загрузка CPU:";
    m.summary_gpu_max_usage = "Макс. загрузка GPU:";
    m.summary_cooling = "Охлаждение:";
    m.summary_laptop = "Ноутбук:";
    // Cyrillic letters take two bytes in UTF-8, so `size()` of a label is not its width on screen:
    // "Кулер:" is 6 columns but 11 bytes. Code that pads these labels has to count characters.
    m.summary_cooler = "Кулер:";
    m.summary_ambient = "Температура в комнате:";
    // The `cooling_name_*` texts are separate from the `cooling_*` menu labels and may be shorter:
    // aio is "Жидкостное охлаждение AIO" in the menu and "AIO жидкостное" here. Changing one set
    // leaves the other as it was.
    m.cooling_name_stock = "Стоковый кулер";
    m.cooling_name_air = "Башенный кулер";
    m.cooling_name_aio = "AIO жидкостное";
    m.cooling_name_custom_loop = "Кастомный контур";
    m.cooling_name_passive = "Пассивное / Без вентиляторов";
    m.cooling_name_other = "Другое";
    m.submitting = "Отправка результатов...";
    m.submitted = "Отправлено! Смотрите здесь:";
    m.production_unreachable = "Рабочий API недоступен, пробуем localhost...";
    m.submitted_local = "Отправлено на локальный сервер! Смотрите здесь:";
    m.submit_failed = "Не удалось отправить:";
    m.not_saved_online = "Результаты показаны выше, но не сохранены онлайн.";
    m.skipped_no_submit = "Отправка пропущена (флаг --no-submit).";
    m.submission_rejected = "Отправка отклонена:";
    m.done = "Готово!";
    m.window_closing = "Окно закроется через 30 секунд. Нажмите Ctrl+C, чтобы выйти сейчас.";
    m.closing_in = "Закрытие через {}с...";
    m.goodbye = "До свидания!";
    m.opening_browser = "Открываем результаты в браузере...";
    m.test_debug_mode = "Режим отладки (только диагностика, 30с)";
    // The line break and the two-space indent are part of the text. `debug_troubleshooting` starts
    // with the same indent, while `debug_not_saved` has none.
    m.debug_banner = "\n  ==================== РЕЖИМ ОТЛАДКИ ====================";
    m.debug_not_saved = "Результаты НЕ будут сохранены в основной базе данных.";
    m.debug_troubleshooting = "  Это диагностический запуск только для поиска неисправностей.";
    m.debug_nvidia_smi_found = "nvidia-smi: НАЙДЕН";
    m.debug_nvidia_smi_missing = "nvidia-smi: НЕ НАЙДЕН (температура GPU NVIDIA недоступна)";
    m.debug_method_failed = "Ошибка/недоступно";
    m.debug_stress_starting = "Запуск 30-секундного диагностического стресс-теста...";
    m.debug_results_title = "РЕЗУЛЬТАТЫ ДИАГНОСТИКИ (не сохраняются в основной базе данных)";
    m.debug_log_submitting = "Отправка журнала отладки...";
    m.debug_log_available = "Журнал отладки доступен по адресу:";
    m.debug_log_failed = "Не удалось отправить журнал отладки:";
    // Russian writes a decimal comma, so 22.5 reads 22,5. The example in `ambient_not_readable`
    // uses the same form and should change together with this.
    m.decimal_separator = ",";
    m.tool_timed_out = "{} не ответил вовремя и больше не будет опрашиваться в этом запуске.";
    m.debug_log_skipped = "Отправка журнала отладки пропущена (флаг --no-submit).";
    m.answer_not_a_choice = "'{}' нет среди вариантов. Введите номер или название.";
    m.answer_default_used = "Нет подходящего ответа; используется значение по умолчанию.";
    m.duration_out_of_range = "'{}' не является длительностью от {} до {} секунд.";
    m.ambient_not_readable =
        "'{}' не является температурой. Введите, например, 22, 22,5, 22°C или 72F.";
    // Order of values: the temperature given, then the lowest and the highest accepted one. The
    // unit is in the text, so the values go in as bare numbers in °C.
    m.ambient_out_of_range = "{}°C вне допустимого диапазона от {} до {}°C.";
    m.lang_unknown = "Неизвестный язык '{}', используется английский.";
    m.stress_stopped = "Остановлено досрочно.";
    m.summary_stopped_early = "Остановлено досрочно через {}с из {}с.";
    m.result_kept = "Результат сохранён в {}";
    m.resend_hint = "Отправьте его позже командой: {}";
    m.result_not_kept = "Не удалось сохранить результат: {}";
    m.resend_nothing = "Нет сохранённых результатов для отправки.";
    m.resend_sent = "{} отправлен. Смотрите:";
    // This text promises that the result is still kept, whereas `resend_refused` says that it is
    // being deleted. The two must not be swapped, since they tell the user whether another try is
    // possible.
    m.resend_failed = "Не удалось отправить {}, он остаётся сохранённым:";
    m.resend_refused = "{} отклонён и удаляется:";
    m.open_link_yourself = "Откройте ссылку выше в браузере, чтобы увидеть результат.";
    // Adjacent literals are joined by the compiler with nothing between them, so the space before
    // the closing quote is what separates "root." from the next sentence.
    m.power_needs_root =
        "Мощность CPU не записывается: это ядро разрешает читать счётчик энергии RAPL только root. "
        "Запустите calorimon от root (sudo calorimon), чтобы записать её.";
    m.summary_cpu_plateau = "Плато CPU:";
    m.summary_gpu_plateau = "Плато GPU:";
    m.summary_steady = "Установившийся режим:";
    m.steady_reached = "достигнут";
    m.steady_not_reached = "не достигнут";
    m.steady_more_time = "не достигнут, вероятно, нужно ещё около {} секунд (оценка)";
    m.summary_cpu_estimate = "Плато CPU (оценка):";
    m.steady_in_about = "стабильно примерно через {} мин";
    // Takes two values, whole minutes and then the remaining seconds: 125 seconds are 2 and 5.
    // `steady_in_about` takes minutes only, and `steady_more_time` takes seconds.
    m.summary_steady_after = "Стабильно через {} мин {} с.";
    m.summary_still_rising = "Всё ещё растёт, когда {} минут истекли.";
    m.summary_resistance_estimate = "Тепловое сопротивление (оценка):";
    m.summary_cpu_power = "Мощность CPU:";
    m.summary_gpu_power = "Мощность GPU:";
    m.summary_resistance = "Тепловое сопротивление:";
    m.summary_peak_clock = "Макс. частота CPU:";
    m.summary_cpu_throttle = "Событий троттлинга CPU:";
    m.summary_gpu_throttle = "Тепловой троттлинг GPU:";
    m.summary_fan = "Вентилятор (макс.):";
    m.preview_heading =
        "Документ, который будет отправлен, {} байт (здесь размечен для чтения; отправляется без "
        "отступов):";
    m.preview_question = "Отправить этот документ? [д/Н]:";
    // A comma-separated list without spaces. It spells out capital forms beside the lower-case
    // ones, and its first word has to stay the letter offered in `preview_question`, "д".
    m.preview_yes_words = "д,да,Д,Да,ДА";
    m.preview_not_sent = "Ничего не отправлено.";
    // The address comes first and the deletion key second; with the values reversed the user would
    // be told to open the key.
    m.delete_hint = "Чтобы удалить его, откройте {} и введите этот ключ удаления: {}";
    m.redirect_not_sent = "сервис ответил перенаправлением на {}: не отправлено";
    return m;
}

}  // namespace

// A constexpr variable at namespace scope has internal linkage by default. The extern declaration
// in catalog_records.h, seen first, gives this one external linkage; without that include other
// files could not link to it.
constexpr Messages kRussian = russian();
// This check can run in the compiler only because `kRussian` is constexpr; a plain const record of
// this class type could not be read in a constant expression.
static_assert(all_filled(kRussian), "every Russian text is written");

}  // namespace calorimon
