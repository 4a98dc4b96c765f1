import { useState } from 'react';
import { reportError } from '../../../../core/errorReporting';
import { updateIdea } from '../../../../core/services/firestoreService';
import { useToast } from '../../../../core/toast/ToastContext';
import type { Idea } from '../../../../core/types/idea';
import type { UserProfile } from '../../../../core/types/user';
import { ExecutorCheckList } from './ExecutorCheckList';
import { SaveButton } from './SaveButton';
import { toggledId } from './settingsAccess';
import { useWorkingCopy } from './useWorkingCopy';

/** Who may open the vision studio read-only (all executors) and who may edit there (strategists). */
export function StudioPermissionsSection({ idea, candidates }: { idea: Idea; candidates: UserProfile[] }) {
  const { addToast } = useToast();
  const [visibleToExecutors, setVisibleToExecutors] = useWorkingCopy(idea.id, idea.visionStudioVisibleToExecutors ?? false);
  const [strategistIds, setStrategistIds] = useWorkingCopy(idea.id, idea.strategistIds ?? []);
  const [isSaving, setIsSaving] = useState(false);

  const handleSaveStudioPermissions = async () => {
    if (isSaving) return;
    setIsSaving(true);
    try {
      await updateIdea(idea.id, { visionStudioVisibleToExecutors: visibleToExecutors, strategistIds });
      addToast('Vision Studio permissions updated!', 'success');
    } catch (error) {
      reportError(error, { component: 'IdeaDetailPage', function: 'handleSaveStudioPermissions', context: { ideaId: idea.id } });
      addToast('Failed to save permissions.', 'error');
    } finally {
      setIsSaving(false);
    }
  };

  return (
    <section aria-labelledby="settings-studio">
      <h3 id="settings-studio" className="text-lg font-semibold text-gray-900 dark:text-white">
        Vision Studio Permissions
      </h3>
      <label className="mt-2 flex items-center gap-2 text-sm text-gray-800 dark:text-gray-200">
        <input type="checkbox" checked={visibleToExecutors} onChange={() => setVisibleToExecutors((current) => !current)} />
        Allow all executors to view (read-only)
      </label>
      <p className="mt-3 text-sm text-gray-600 dark:text-gray-400">Grant specific executors full edit access (Strategists).</p>
      <ExecutorCheckList
        people={candidates}
        checkedIds={strategistIds}
        onToggle={(id) => setStrategistIds((current) => toggledId(current, id))}
      />
      <SaveButton label="Save Studio Permissions" isSaving={isSaving} onClick={() => void handleSaveStudioPermissions()} />
    </section>
  );
}
