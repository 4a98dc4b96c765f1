import { DialogActions } from '../../frame/DialogActions';
import { Modal } from '../../frame/Modal';
import { Domain } from '../../../core/vocabulary';
import { TEAM_SIZES, todayText, type CollaborationMode, type QuickSetup } from './ideaForm';

const JOIN_CHOICES: readonly { value: CollaborationMode; label: string; hint: string }[] = [
  { value: 'solo', label: 'Solo for now', hint: 'Keep it private while you shape it.' },
  { value: 'knock', label: 'Request to join', hint: 'Good for student teams and hackathons.' },
  { value: 'open', label: 'Open to join', hint: 'Lowest friction for collaboration.' },
  { value: 'invite-only', label: 'Invite only', hint: 'Best when you already know the team.' },
];

const QUICK_DOMAINS = [Domain.Tech, Domain.Creative, Domain.Strategy, Domain.Business, Domain.Education, Domain.Marketing];

const FIELD = 'w-full rounded-lg border border-gray-300 p-2 text-gray-900 dark:border-gray-600 dark:bg-gray-700 dark:text-white';
const LEGEND = 'mb-2 block font-semibold text-gray-800 dark:text-gray-100';

export interface QuickSetupDialogProps {
  isOpen: boolean;
  setup: QuickSetup;
  onChange: (setup: QuickSetup) => void;
  onCancel: () => void;
  onCreate: () => void;
  busy: boolean;
}

/** The three setup questions asked before a quick idea is published. */
export function QuickSetupDialog({ isOpen, setup, onChange, onCancel, onCreate, busy }: QuickSetupDialogProps) {
  return (
    <Modal isOpen={isOpen} onClose={onCancel} maxWidth="max-w-lg">
      <h2 className="text-xl font-bold text-gray-900 dark:text-white">A few quick setup questions</h2>
      <p className="mt-1 text-sm text-gray-600 dark:text-gray-300">
        This keeps the idea lightweight, but gives the city enough structure for team formation and execution.
      </p>
      <div className="mt-4 max-h-[60vh] space-y-4 overflow-y-auto">
        <fieldset>
          <legend className={LEGEND}>How should people join?</legend>
          <div className="grid gap-2 sm:grid-cols-2">
            {JOIN_CHOICES.map((choice) => (
              <label
                key={choice.value}
                className={`cursor-pointer rounded-lg border p-3 text-sm ${
                  setup.collaborationMode === choice.value
                    ? 'border-cyan-500 bg-cyan-50 dark:bg-cyan-900/30'
                    : 'border-gray-200 dark:border-gray-600'
                }`}
              >
                <input
                  type="radio"
                  name="collaboration-mode"
                  className="sr-only"
                  checked={setup.collaborationMode === choice.value}
                  onChange={() => onChange({ ...setup, collaborationMode: choice.value })}
                />
                <span className="block font-semibold text-gray-900 dark:text-white">{choice.label}</span>
                <span className="text-gray-500 dark:text-gray-400">{choice.hint}</span>
              </label>
            ))}
          </div>
        </fieldset>
        <label className="block">
          <span className={LEGEND}>Primary domain</span>
          <select
            className={FIELD}
            value={setup.primaryDomain ?? ''}
            onChange={(event) => onChange({ ...setup, primaryDomain: event.target.value || undefined })}
          >
            <option value="">Choose later</option>
            {QUICK_DOMAINS.map((domain) => (
              <option key={domain} value={domain}>
                {domain}
              </option>
            ))}
          </select>
        </label>
        <label className="block">
          <span className={LEGEND}>Expected team size</span>
          <select className={FIELD} value={setup.maxTeamSize} onChange={(event) => onChange({ ...setup, maxTeamSize: Number(event.target.value) })}>
            {TEAM_SIZES.map((size) => (
              <option key={size} value={size}>
                {size}
              </option>
            ))}
          </select>
        </label>
        <label className="block">
          <span className={LEGEND}>Target deadline</span>
          <input
            type="date"
            className={FIELD}
            min={todayText()}
            value={setup.deadline ?? ''}
            onChange={(event) => onChange({ ...setup, deadline: event.target.value || undefined })}
          />
        </label>
      </div>
      <DialogActions onCancel={onCancel} busy={busy}>
        <button
          type="button"
          onClick={onCreate}
          disabled={busy}
          className="rounded-lg bg-cyan-600 px-4 py-2 font-semibold text-white hover:bg-cyan-700 disabled:cursor-not-allowed disabled:opacity-50"
        >
          {busy ? 'Creating...' : 'Create idea'}
        </button>
      </DialogActions>
    </Modal>
  );
}
